#pragma once

#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/math.h"

namespace vf {

// One vertical rope: a line hanging down from its top point, with the geometry that decides
// whether the character can grab it and where on it the character lands.
class GameRope : public engine::Behaviour {
public:
    // The drawn line: its top edge is at the rope's position and it extends downward; its drawn
    // height is its size height times its own vertical scale.
    engine::SpriteRenderer* m_LineImage = nullptr;

    virtual void Init(engine::Vec2 pos, float height);
    float GetBotPositionY() const;
    bool GetRopeOnEnable(engine::Vec2 playerPos, float maxDistance) const;
    engine::Vec2 GetNearPoint(engine::Vec2 playerPos) const;

private:
    float LineHeight() const;
};

}  // namespace vf

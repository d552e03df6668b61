#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

namespace vf {

class GamePlayer;

// A pick-up on an object line: collected when the character's body touches it.
class GameItem : public engine::Behaviour {
public:
    virtual void Init(engine::Vec2 pos);
    virtual void OnGetItem(GamePlayer& player);
    virtual void OnItemDisable();

protected:
    void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace vf

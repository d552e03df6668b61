#pragma once

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/math.h"

namespace vf {

// A blade running to and fro along a horizontal rail.
class GameTrapPieceSpineBladeRail : public engine::Behaviour {
public:
    static constexpr float valMoveSpeed = 400;

    engine::GameObject* m_BladeTransform = nullptr;
    engine::SpriteRenderer* m_RailTransform = nullptr;
    engine::Vec3 m_StartPos;
    engine::Vec3 m_EndPos;
    float m_RailLerp = 0;
    int32_t m_Direction = 1;
    float m_LerpPerSec = 0;

    // Names of the rail's end caps among the piece's children; they are put at the two ends.
    static constexpr const char* kStartCapNodeName = "RailStartCap";
    static constexpr const char* kEndCapNodeName = "RailEndCap";

    void Spawn(engine::Vec3 startPos, engine::Vec3 endPos, int32_t direction, float bladeStart);

protected:
    void OnCreate() override;
    void Update() override;

private:
    void PlaceBlade();
    engine::GameObject* m_StartCap = nullptr;
    engine::GameObject* m_EndCap = nullptr;
};

}  // namespace vf

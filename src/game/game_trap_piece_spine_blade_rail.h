#pragma once

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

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

    void Spawn(engine::Vec3 startPos, engine::Vec3 endPos, int32_t direction, float bladeStart);

protected:
    void Update() override;
};

}  // namespace vf

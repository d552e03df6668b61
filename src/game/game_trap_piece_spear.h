#pragma once

#include <cstdint>

#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/math.h"

namespace vf {

// A spear that thrusts out of a wall, holds, pulls back and holds again.
class GameTrapPieceSpear : public engine::Behaviour {
public:
    static constexpr float valSpearViewLength = 75;
    static constexpr float valSpearSpeed = 3000;
    static constexpr float valSpearPierceStopTime = 0.5f;
    static constexpr float valSpearHideStopTime = 1.75f;

    engine::GameObject* m_SpearAnchor = nullptr;
    engine::SpriteRenderer* m_Spear = nullptr;  // the shaft rectangle
    float m_BladeLenght = 0;
    engine::BoxCollider2D* m_Trigger = nullptr;
    engine::SpriteRenderer* m_Shadow = nullptr;  // optional
    float m_ShadowLeftX = 0;
    engine::AudioSource* m_AudioSource = nullptr;
    engine::AudioClip m_SpearEffect;
    float m_HideLength = 0;
    float m_StopTimer = 0;
    int32_t m_MoveDirection = 1;

    // Name of the spear head's node under m_SpearAnchor; the head is put at the shaft's end.
    static constexpr const char* kHeadNodeName = "SpearHead";

    void Spawn(engine::Vec3 pos, float length, int32_t direction, float delay);

protected:
    void OnCreate() override;
    void Update() override;

private:
    engine::GameObject* m_SpearHead = nullptr;
};

}  // namespace vf

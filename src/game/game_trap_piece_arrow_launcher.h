#pragma once

#include <cstdint>

#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/fwd.h"

namespace vf {

// A launcher on the left of the shaft that shoots an arrow across it, waits and shoots again.
class GameTrapPieceArrowLauncher : public engine::Behaviour {
public:
    static constexpr float valArrowSpeed = 1000;
    static constexpr float valArrowPosX = 640;
    static constexpr float valLauncherDelay = 1;
    static constexpr const char* valLauncherAnimation = "ArrowLauncherAnimation";

    engine::Animator* m_LauncherAnimator = nullptr;
    engine::GameObject* m_Arrow = nullptr;
    engine::GameObject* m_ArrowShadow = nullptr;
    float m_ArrowShadowLeftX = 0;
    engine::GameObject* m_LauncherShadow = nullptr;
    float m_LauncherShadowLeftX = 0;
    engine::AudioSource* m_AudioSource = nullptr;
    engine::AudioClip m_ArrowEffect;
    float m_Delay = 0;
    bool m_IsShooting = false;

    void Spawn(float posY, int32_t direction, float delay);

protected:
    void Update() override;

private:
    void PlayLaunchAnimation();
};

}  // namespace vf

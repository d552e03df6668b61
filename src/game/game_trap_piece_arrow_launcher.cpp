#include "game/game_trap_piece_arrow_launcher.h"

#include "engine/animator.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "game/trap_piece_owner.h"

namespace vf {
namespace {

void SetLocalX(engine::GameObject* node, float x) {
    if (node == nullptr) return;
    engine::Vec3 p = node->localPosition();
    p.x = x;
    node->SetLocalPosition(p);
}

}  // namespace

void GameTrapPieceArrowLauncher::Spawn(float posY, int32_t direction, float delay) {
    engine::GameObject& self = gameObject();
    self.SetActive(true);
    self.SetLocalScale({static_cast<float>(direction), 1, 1});
    self.SetLocalPosition({0, posY, 0});
    if (m_Arrow) m_Arrow->SetLocalPosition({-valArrowPosX, 0, 0});
    m_Delay = delay + valLauncherDelay;
    // A launcher returned to its pool between the start of a launch animation and the arrow being
    // put back would keep the flag set and skip the animation before its first shot when reused.
    // Every placement starts a fresh wait, so it starts with the flag clear.
    m_IsShooting = false;
    const float side = static_cast<float>(direction);
    SetLocalX(m_ArrowShadow, side * m_ArrowShadowLeftX);
    SetLocalX(m_LauncherShadow, side * m_LauncherShadowLeftX);
}

void GameTrapPieceArrowLauncher::Update() {
    const float dt = time().deltaTime;
    if (m_Delay > 0) {
        m_Delay -= dt;
        if (!m_IsShooting && m_Delay - valLauncherDelay <= 0) {
            PlayLaunchAnimation();
            m_IsShooting = true;
        }
        if (m_Delay <= 0) PlayTrapPieceSound(m_AudioSource, m_ArrowEffect);
        return;
    }
    if (m_Arrow == nullptr) return;
    engine::Vec3 arrow = m_Arrow->localPosition();
    arrow.x += valArrowSpeed * dt;
    m_Arrow->SetLocalPosition(arrow);
    if (arrow.x >= valArrowPosX) {
        m_Arrow->SetLocalPosition({-valArrowPosX, 0, 0});
        m_Delay = valLauncherDelay;
        PlayLaunchAnimation();
        m_IsShooting = false;
    }
}

void GameTrapPieceArrowLauncher::PlayLaunchAnimation() {
    if (m_LauncherAnimator) m_LauncherAnimator->Play(valLauncherAnimation);
}

}  // namespace vf

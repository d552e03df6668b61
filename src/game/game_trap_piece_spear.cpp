/*
 * Slides a spear's anchor along local x between hidden at -m_HideLength and fully out at 0, with a
 * stop at each end. Spawn fits the shaft, head, trigger and shadow to the wanted length and leaves
 * the anchor hidden; Update then either counts m_StopTimer down or moves. A direction of -1
 * mirrors the piece through its x scale, so the motion is the same on both sides.
 */
#include "game/game_trap_piece_spear.h"

#include "engine/clock.h"
#include "engine/collider_2d.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "game/trap_piece_owner.h"

namespace vf {

void GameTrapPieceSpear::OnCreate() {
    if (m_SpearAnchor) m_SpearHead = m_SpearAnchor->FindChild(kHeadNodeName);
}

void GameTrapPieceSpear::Spawn(engine::Vec3 pos, float length, int32_t direction, float delay) {
    engine::GameObject& self = gameObject();
    self.SetActive(true);
    self.SetLocalPosition(pos);
    self.SetLocalScale({static_cast<float>(direction), 1, 1});
    // A length of 300 hides 225 units and leaves 75 in view.
    m_HideLength = length - valSpearViewLength;

    // Sizes are set before scaling, so lengths are divided by the shaft's scale; a missing shaft
    // or a zero scale counts as 1 to avoid dividing by zero.
    const float shaftScaleX =
        m_Spear && m_Spear->gameObject().localScale().x != 0 ? m_Spear->gameObject().localScale().x : 1;
    if (m_Spear) {
        m_Spear->SetSize({(length - m_BladeLenght) / shaftScaleX, m_Spear->size().y});
        if (m_SpearHead) {
            engine::Vec3 head = m_SpearHead->localPosition();
            head.x = m_Spear->gameObject().localPosition().x + (length - m_BladeLenght);
            m_SpearHead->SetLocalPosition(head);
        }
    }
    if (m_Trigger) {
        // The box covers the whole spear, head included, starting at the anchor.
        const float width = length / shaftScaleX;
        m_Trigger->SetSize({width, m_Trigger->size().y});
        m_Trigger->SetOffset({width / 2, 0});
    }
    if (m_SpearAnchor) m_SpearAnchor->SetLocalPosition({-m_HideLength, 0, 0});
    if (m_Shadow) {
        engine::Vec3 shadow = m_Shadow->gameObject().localPosition();
        shadow.x = static_cast<float>(direction) * m_ShadowLeftX;
        m_Shadow->gameObject().SetLocalPosition(shadow);
        if (m_Spear) m_Shadow->SetSize(m_Spear->size());
    }
    m_StopTimer = delay;
    m_MoveDirection = 1;
}

void GameTrapPieceSpear::Update() {
    const float dt = time().deltaTime;
    if (m_StopTimer > 0) {
        m_StopTimer -= dt;
        // Movement begins on the frame after the timer runs out.
        return;
    }
    if (m_SpearAnchor == nullptr) return;
    engine::Vec3 anchor = m_SpearAnchor->localPosition();
    anchor.x += static_cast<float>(m_MoveDirection) * valSpearSpeed * dt;
    m_SpearAnchor->SetLocalPosition(anchor);
    if (m_MoveDirection > 0 && anchor.x >= 0) {
        PlayTrapPieceSound(m_AudioSource, m_SpearEffect);
        // Snapping to the end removes the overshoot: at 3000 units a second, a step of 0.02 s is
        // 60 units.
        m_SpearAnchor->SetLocalPosition({0, 0, 0});
        m_StopTimer = valSpearPierceStopTime;
        m_MoveDirection = -1;
    } else if (m_MoveDirection < 0 && anchor.x <= -m_HideLength) {
        m_SpearAnchor->SetLocalPosition({-m_HideLength, 0, 0});
        m_StopTimer = valSpearHideStopTime;
        m_MoveDirection = 1;
    }
}

}  // namespace vf

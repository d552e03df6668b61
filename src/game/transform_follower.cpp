/*
 * Copies the flagged parts of a target's local placement, then switches itself off.
 */
#include "game/transform_follower.h"

#include "engine/game_object.h"

namespace vf {

void TransformFollower::Start() {
    Follow();
    SetEnabled(false);
}

void TransformFollower::Follow() {
    const engine::GameObject* target = m_TargetCanvasTransform;
    // Without a target nothing moves, yet Start still disables the component.
    if (target == nullptr) return;
    engine::GameObject& self = gameObject();
    if (m_IsPositionFollow) self.SetLocalPosition(target->localPosition());
    if (m_IsRotationFollow) self.SetLocalRotation(target->localRotation());
    if (m_IsScaleFollow) self.SetLocalScale(target->localScale());
}

}  // namespace vf

/*
 * Colliders are registered with the physics system only while enabled; their setters don't call
 * it, they just raise shapeVersion, even when the value stays the same.
 */
#include "engine/collider_2d.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics_system.h"
#include "engine/rigidbody_2d.h"

namespace engine {

void Collider2D::SetTrigger(bool t) {
    isTrigger_ = t;
    Changed();
}

void Collider2D::SetOffset(Vec2 o) {
    offset_ = o;
    Changed();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Searched on each call, never cached.
    return gameObject().GetComponentInParent<Rigidbody2D>();
}

void Collider2D::OnEnable() {
    engine().physics().AddCollider(*this);
}
void Collider2D::OnDisable() {
    engine().physics().RemoveCollider(*this);
}

}  // namespace engine

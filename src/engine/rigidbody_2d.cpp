#include "engine/rigidbody_2d.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics_system.h"

namespace engine {

void Rigidbody2D::SetGravityScale(float g) {
    gravityScale_ = g;
    engine().physics().OnBodyChanged(*this);
}

Vec2 Rigidbody2D::velocity() const {
    return engine().physics().Velocity(*this, velocity_);
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    engine().physics().SetVelocity(*this, v);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    engine().physics().OnBodyChanged(*this);
}

void Rigidbody2D::OnEnable() {
    engine().physics().AddBody(*this);
}
// The body's last velocity is kept and given to the body made at the next enable.
void Rigidbody2D::OnDisable() {
    velocity_ = velocity();
    engine().physics().RemoveBody(*this);
}

}  // namespace engine

#include "engine/physics_system.h"

namespace engine {

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {}
PhysicsSystem::~PhysicsSystem() = default;
void PhysicsSystem::SetGravity(Vec2) {}
void PhysicsSystem::FixedStep(float) {}
void PhysicsSystem::OnObjectDeleted(GameObject&) {}
void PhysicsSystem::AddBody(Rigidbody2D&) {}
void PhysicsSystem::RemoveBody(Rigidbody2D&) {}
void PhysicsSystem::OnBodyChanged(Rigidbody2D&) {}
Vec2 PhysicsSystem::Velocity(const Rigidbody2D&, Vec2 fallback) const { return fallback; }
void PhysicsSystem::SetVelocity(Rigidbody2D&, Vec2) {}
void PhysicsSystem::AddCollider(Collider2D&) {}
void PhysicsSystem::RemoveCollider(Collider2D&) {}

}  // namespace engine

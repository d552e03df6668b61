#pragma once

#include <memory>
#include <vector>

#include "engine/math.h"

namespace engine {

class Collider2D;
class Engine;
class GameObject;
class PhysicsWorld;
class Rigidbody2D;

// Bridges rigid bodies and colliders of game objects to the physics world: before each fixed step
// it pushes moved objects into the world, after it writes bodies back and reports triggers.
class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();

    void SetGravity(Vec2 g);
    void FixedStep(float dt);
    void OnObjectDeleted(GameObject& object);

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void OnBodyChanged(Rigidbody2D& body);
    Vec2 Velocity(const Rigidbody2D& body, Vec2 fallback) const;
    void SetVelocity(Rigidbody2D& body, Vec2 v);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);

private:
    Engine& engine_;
};

}  // namespace engine

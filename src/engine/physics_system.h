#pragma once

namespace engine {

class Engine;
class GameObject;

// Bridges rigid bodies and colliders of game objects to the physics world.
class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine) : engine_(engine) {}
    void FixedStep(float dt);
    void OnObjectDeleted(GameObject& object);

private:
    Engine& engine_;
};

}  // namespace engine

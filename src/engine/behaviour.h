#pragma once

#include <cstddef>

#include "engine/task.h"

namespace engine {

class Collider2D;
class Engine;
class GameObject;
class Input;
class Random;
struct Time;

// Base of everything attached to a game object. The engine calls, in this order of life:
// OnCreate (when the object is first active), OnEnable (each activation), Start (first frame),
// Update (every frame), LateUpdate (after all updates), OnTriggerEnter/OnTriggerStay (physics),
// OnDisable (each deactivation) and OnDestroy.
class Behaviour {
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;
    const Time& time() const;
    Input& input() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a timed task owned by this behaviour. Refused (gives an empty handle) while the
    // behaviour is not active and enabled. Deactivation and destruction end the owner's tasks.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle& handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own versions do nothing and tell it so: after its first such call, a behaviour
    // that keeps one is left out of that walk. An override never calls them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerStay(Collider2D&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class PhysicsSystem;

    GameObject* object_ = nullptr;
    size_t engineIndex_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool notifiedActive_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool emptyUpdate_ = false;  // Update or LateUpdate is the engine's own, which does nothing
    bool emptyLateUpdate_ = false;
};

}  // namespace engine

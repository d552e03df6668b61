#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics_types.h"

namespace engine {

// Rigid bodies, box and circle colliders and trigger contacts over Box2D 2.4.
//
// Handles: bodies and colliders are addressed by generational handles. Once a body or collider
// is destroyed its handle reads as invalid (IsValid returns false), and a new body that reuses
// the slot does not answer to the old handle. Operations on an invalid handle do nothing and
// getters return zero values, so a stale handle held by the object layer is harmless.
//
// Stepping: Step runs one fixed step (the caller runs steps of 0.02 s) with 8 velocity and 3
// position iterations. Dynamic bodies never sleep, so every contact involving them is updated on
// every step. Box2D creates contacts only when at least one body is dynamic: a kinematic or
// static trigger meets dynamic bodies, never another kinematic or static body.
//
// Triggers: after each Step, TriggerEvents lists every touching pair that involves a trigger
// collider: Exit for pairs that ended (by moving apart, or by removing a collider or a body since
// the previous step), then for each touching pair Enter on the step it began and Stay on every
// step while it lasts, including the first. The events are a snapshot: ids in them may have been
// destroyed since, so the caller dispatches only when both sides still resolve (or uses the user
// data carried in the event).
//
// Changes during Step: nothing outside this class runs during Step. Should a destroy or a removal
// reach it from inside the step, it is deferred to the end of the step; every other mutation is
// refused (asserted in debug builds).
//
// Sizes: zero, negative or non-finite sizes are a programmer error; they assert in debug builds
// and are clamped to kMinExtent in release builds.
//
// No heap allocation per step after warm-up: the event and pair vectors are reserved and reused.
class PhysicsWorld {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr float kMinExtent = 0.001f;
    // Shapes touch a little before their bounds meet (Box2D's skin round a box); a bounds test
    // that is to tell whether two shapes may touch widens them by this much.
    static constexpr float kContactSkin = 0.02f;

    explicit PhysicsWorld(float gravityX, float gravityY);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Applies from the next step on, to every body (each scaled by its gravity scale).
    void SetGravity(float gravityX, float gravityY);

    // --- bodies ---
    BodyId CreateBody(const BodyDef& def);
    // Destroys the body and its colliders. Touching trigger pairs end with an Exit on the next
    // step. Safe at any time outside Step; during Step it is deferred to the end of the step.
    void DestroyBody(BodyId id);
    bool IsValid(BodyId id) const;
    std::size_t BodyCount() const;

    BodyType GetType(BodyId id) const;
    uint64_t GetUserData(BodyId id) const;
    void SetUserData(BodyId id, uint64_t userData);

    // Moves the body at once (also a frozen one); contacts at the new place start on the next step.
    void SetTransform(BodyId id, float x, float y, float angle);
    // A disabled body is out of the world until it is enabled again: it touches nothing (its
    // touching trigger pairs end with an Exit on the next step) and moving it costs only the move.
    // Bodies are enabled when made. Refused during Step.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;
    PhysicsVec2 GetPosition(BodyId id) const;
    float GetAngle(BodyId id) const;

    // Has no effect on a FreezeAll body: the velocity is discarded, not kept for later.
    void SetLinearVelocity(BodyId id, float vx, float vy);
    PhysicsVec2 GetLinearVelocity(BodyId id) const;

    // A FreezeAll body keeps the scale and applies it again when it is unfrozen.
    void SetGravityScale(BodyId id, float scale);
    float GetGravityScale(BodyId id) const;

    void SetConstraints(BodyId id, Constraints constraints);
    Constraints GetConstraints(BodyId id) const;

    // --- colliders ---
    // Offsets are in the body's local frame; the half sizes and the radius must be positive.
    ColliderId AddBox(BodyId body, float halfWidth, float halfHeight, float offsetX, float offsetY,
                      bool isTrigger);
    ColliderId AddCircle(BodyId body, float radius, float offsetX, float offsetY, bool isTrigger);

    // Resize and re-offset in place: the id stays valid and a touching pair that still overlaps
    // goes on as Stay. Returns false (and changes nothing) for a stale id or a collider of the
    // other shape.
    bool SetBox(ColliderId id, float halfWidth, float halfHeight, float offsetX, float offsetY);
    bool SetCircle(ColliderId id, float radius, float offsetX, float offsetY);
    bool SetCircleRadius(ColliderId id, float radius);

    // Touching trigger pairs end with an Exit on the next step. Deferred during Step.
    void RemoveCollider(ColliderId id);
    bool IsValid(ColliderId id) const;
    BodyId BodyOf(ColliderId id) const;
    ColliderShape GetShape(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    uint64_t GetUserData(ColliderId id) const;
    void SetUserData(ColliderId id, uint64_t userData);
    // Exact world bounds of the shape at the body's current placement (no Box2D skin or margin).
    PhysicsBounds GetWorldBounds(ColliderId id) const;

    // --- stepping ---
    void Step(float dt);
    const std::vector<TriggerEvent>& TriggerEvents() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine

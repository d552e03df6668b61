#pragma once

// Value types of the physics backend: handles, body definitions and trigger events.
// Units are scene units (metres), seconds and radians.

#include <cstdint>

namespace engine {

// Handle of a rigid body. A handle whose body has been destroyed reads as invalid, also when
// its slot is reused by a new body (the generation differs). Generation 0 is never issued, so a
// default-constructed handle is invalid.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;

    friend bool operator==(const BodyId&, const BodyId&) = default;
};

// Handle of a collider (a Box2D fixture), with the same stale-handle rules as BodyId.
struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;

    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

// Motion constraints of a body.
// - FreezeRotation: the body keeps its angle (Box2D fixed rotation).
// - FreezeAll: the body stays dynamic, so it still reports trigger contacts, but the step does
//   not move it at all: no gravity, zero velocity, position and angle kept. SetTransform still
//   moves it; velocities set while frozen are discarded.
enum class Constraints : uint8_t { None, FreezeRotation, FreezeAll };

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    float gravityScale = 1.0f;
    Constraints constraints = Constraints::None;
    uint64_t userData = 0;
};

enum class ColliderShape : uint8_t { Box, Circle };

struct PhysicsVec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// Axis-aligned bounds in world units.
struct PhysicsBounds {
    PhysicsVec2 min;
    PhysicsVec2 max;
};

enum class TriggerEventKind : uint8_t { Enter, Stay, Exit };

// One touching pair of colliders of which at least one is a trigger. `trigger` is always a
// trigger collider; `other` may be a trigger too. The user data are the colliders' values when
// the event was recorded, so an Exit caused by removing a collider still names its owner even
// though the collider id no longer resolves.
struct TriggerEvent {
    ColliderId trigger;
    ColliderId other;
    uint64_t triggerUserData = 0;
    uint64_t otherUserData = 0;
    TriggerEventKind kind = TriggerEventKind::Stay;
};

}  // namespace engine

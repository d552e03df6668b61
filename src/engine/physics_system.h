#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/physics_types.h"

namespace engine {

class Collider2D;
class Engine;
class GameObject;
class PhysicsWorld;
class Rigidbody2D;

// Bridges rigid bodies and colliders of game objects to the physics world.
//
// Mapping: an enabled Rigidbody2D is a dynamic body placed at its object's world position and
// rotation. A collider becomes a fixture of the nearest enabled Rigidbody2D on its object or a
// parent; a collider without one gets a kinematic body of its own that follows its object.
// Collider sizes and offsets are in the collider object's local units: its world matrix turns them
// into world units (and, for a fixture of a parent's body, into that body's frame; a rotation of
// the collider relative to the body is not represented).
//
// Each FixedStep, in this order:
//   1. colliders enabled since the last step (or whose rigidbody came or went) get their fixtures;
//   2. every object whose transformVersion() changed since the last sync is pushed into the world:
//      a body is teleported, a kinematic collider body follows, and a changed size, offset, world
//      scale or trigger flag resizes or rebuilds the fixture;
//   3. the world steps;
//   4. each body's new position and rotation are written into its object's world placement, and
//      the resulting transform version is recorded so the move is not pushed back;
//   5. trigger Enter and Stay events go to every enabled behaviour of both colliders' objects (and
//      of a collider's rigidbody object when that is another object), only while both objects
//      still resolve through their handles, are active and not being destroyed.
// Removals (disable, destroy) take effect at once: their contacts end and report nothing more.
// Nothing here allocates per step after warm-up.
class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // World units per second squared; (0, -9.81) by default.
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

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    // A fixture's extent and centre in its body's frame, in world units.
    struct Geometry {
        float halfWidth = 0;  // the radius for a circle
        float halfHeight = 0;
        Vec2 offset;
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };
    struct BodyRecord {
        Rigidbody2D* component = nullptr;
        BodyId id;
        Vec2 position;  // the body's placement at the last sync, in world units and radians
        float angle = 0;
    };
    struct ColliderRecord {
        Collider2D* component = nullptr;
        Rigidbody2D* rigidbody = nullptr;  // the body this is a fixture of; null with an own body
        ColliderId fixture;
        BodyId ownBody;  // kinematic body of a collider without a rigidbody
        Vec2 bodyAxis;   // the world x axis the own body's angle (radians) was taken from
        float bodyAngle = 0;
        Geometry geometry;
        Vec2 axisX, axisY;  // the world matrix's linear part the geometry was computed from
        uint64_t shapeVersion = 0;
        bool circle = false;
        bool trigger = false;
        bool bound = false;
    };
    // Which collider a world fixture belongs to, by the fixture's slot.
    struct FixtureOwner {
        uint32_t generation = 0;
        Collider2D* collider = nullptr;
    };

    void BindColliders();
    void Bind(ColliderRecord& record, Rigidbody2D* rigidbody);
    void Unbind(ColliderRecord& record);
    void PushTransforms();
    void PushCollider(ColliderRecord& record);
    void WriteBack();
    void DispatchTriggers();
    Collider2D* ResolveCollider(ColliderId id, uint64_t userData) const;
    void SendTrigger(Collider2D& self, Collider2D& other, bool enter);

    Rigidbody2D* FindRigidbody(const Collider2D& collider) const;
    Geometry ComputeGeometry(const ColliderRecord& record) const;
    void UpdateGeometry(ColliderRecord& record);
    BodyRecord& RecordOf(const Rigidbody2D& body);
    const BodyRecord* FindRecord(const Rigidbody2D& body) const;

    Engine& engine_;
    std::unique_ptr<PhysicsWorld> world_;
    std::vector<BodyRecord> bodies_;
    std::vector<ColliderRecord> colliders_;
    std::vector<FixtureOwner> fixtureOwners_;
    bool rebindAll_ = false;  // a rigidbody came: colliders below it may have to move onto it
};

}  // namespace engine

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
//      scale or trigger flag resizes or rebuilds the fixture (rigidbodies' colliders first, then
//      colliders with a body of their own, each parked or brought back as below);
//   3. the world steps;
//   4. each body's new position and rotation are written into its object's world placement, and
//      the resulting transform version is recorded so the move is not pushed back;
//   5. trigger Enter and Stay events go to every enabled behaviour of both colliders' objects (and
//      of a collider's rigidbody object when that is another object), only while both objects
//      still resolve through their handles, are active and not being destroyed.
// Removals (disable, destroy) take effect at once: their contacts end and report nothing more.
//
// Parking: a collider with a body of its own can only ever touch colliders of rigidbodies (the
// world makes no contact between two bodies that are not dynamic). While its bounds are farther
// from every rigidbody collider than that collider can travel in the step, with a margin of the
// rigidbody collider's size, its body is taken out of the world and not pushed: many moving
// triggers far from every body then cost a bounds test each per step, and the world's steps,
// which walk every body they hold, do not walk theirs. Before a step in which it
// could touch one, it is pushed and put back. What it touches is reported as it would be without
// parking, though two pairs that begin in the same step may be reported in another order. A
// body's turn is not counted in its travel (bodies here turn only by contacts): a fixture far off
// its body's centre that turns fast could sweep into a parked solid collider within one step
// without the world's time-of-impact stop. With more than kParkingZones rigidbody colliders
// nothing is parked.
// Nothing here allocates per step after warm-up.
class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static constexpr std::size_t kParkingZones = 16;

    // World units per second squared; (0, -9.81) by default.
    void SetGravity(Vec2 g);
    void FixedStep(float dt);
    // On by default; off, every collider stays in the world (from the next step).
    void SetParking(bool on) { parking_ = on; }
    std::size_t parkedCount() const;
    void OnObjectDeleted(GameObject& object);

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void OnBodyChanged(Rigidbody2D& body);
    Vec2 Velocity(const Rigidbody2D& body, Vec2 fallback) const;
    void SetVelocity(Rigidbody2D& body, Vec2 v);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);

    std::size_t bodyCount() const { return bodies_.size(); }
    // Bodies in the world: every rigidbody, and the own body of every collider that is not parked.
    std::size_t worldBodyCount() const;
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
        // OwnBounds as last worked out, and the object's transform and collider's shape versions
        // then: an object that has not moved keeps its bounds. With the object's turn version of
        // then, the shape's half extents and its offset as the world matrix turns it: an object
        // that has only moved takes them to its new world position.
        PhysicsBounds ownBounds;
        uint64_t ownBoundsTransform = 0;
        uint64_t ownBoundsShape = 0;
        uint64_t ownBoundsTurn = 0;
        Vec2 ownHalfExtents;
        Vec2 ownTurnedOffset;
        bool circle = false;
        bool trigger = false;
        bool bound = false;
        bool parked = false;  // its own body is out of the world, far from every rigidbody
    };
    // Where a rigidbody collider may be by the end of a step: a collider with its own body whose
    // bounds meet `reach` is put back into the world; one outside `keep` is parked.
    struct Zone {
        PhysicsBounds reach;
        PhysicsBounds keep;
    };
    // Which collider a world fixture belongs to, by the fixture's slot.
    struct FixtureOwner {
        uint32_t generation = 0;
        Collider2D* collider = nullptr;
    };

    void BindColliders();
    void Bind(ColliderRecord& record, Rigidbody2D* rigidbody);
    void Unbind(ColliderRecord& record);
    void PushTransforms(float dt);
    void PushCollider(ColliderRecord& record);
    void GatherZones(float dt);
    void PushOwnCollider(ColliderRecord& record);
    PhysicsBounds OwnBounds(ColliderRecord& record) const;
    bool Meets(const PhysicsBounds& bounds, PhysicsBounds Zone::*side) const;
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
    std::vector<Zone> zones_;
    Vec2 gravity_;
    bool parking_ = true;
    bool zonesComplete_ = false;  // every rigidbody collider has its zone: parking may go on
    bool rebindAll_ = false;      // a rigidbody came: colliders below it may have to move onto it
};

}  // namespace engine

#include "engine/physics_system.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/object_handle.h"
#include "engine/physics_world.h"
#include "engine/rigidbody_2d.h"

namespace engine {

namespace {

constexpr float kDefaultGravityY = -9.81f;
constexpr std::size_t kReserved = 512;

// User data of bodies and fixtures: the owning object's handle, never a pointer.
// (The handle's slot in this engine's registry; the registry is the engine's own.)
uint64_t Pack(ObjectHandle h) {
    return (static_cast<uint64_t>(h.generation) << 32) | h.index;
}
GameObject* Unpack(const ObjectRegistry& registry, uint64_t v) {
    return registry.Find(static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32));
}

// A zero or broken scale must not reach the world as a degenerate shape.
float Extent(float value) {
    value = std::fabs(value);
    return std::isfinite(value) && value > PhysicsWorld::kMinExtent ? value : PhysicsWorld::kMinExtent;
}

float Radians(float degrees) {
    return degrees * kDegToRad;
}

// Bit for bit: the angle of an axis tells -0 from 0.
bool SameBits(Vec2 a, Vec2 b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

PhysicsBounds Widened(const PhysicsBounds& b, float by) {
    return {{b.min.x - by, b.min.y - by}, {b.max.x + by, b.max.y + by}};
}

bool Overlap(const PhysicsBounds& a, const PhysicsBounds& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

Constraints ToWorld(RigidbodyConstraints c) {
    switch (c) {
        case RigidbodyConstraints::FreezeRotation:
            return Constraints::FreezeRotation;
        case RigidbodyConstraints::FreezeAll:
            return Constraints::FreezeAll;
        case RigidbodyConstraints::None:
            break;
    }
    return Constraints::None;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<PhysicsWorld>(0.0f, kDefaultGravityY)),
      gravity_{0.0f, kDefaultGravityY} {
    bodies_.reserve(kReserved);
    colliders_.reserve(kReserved);
    fixtureOwners_.reserve(kReserved);
    zones_.reserve(kParkingZones);
}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::SetGravity(Vec2 g) {
    gravity_ = g;
    world_->SetGravity(g.x, g.y);
}

void PhysicsSystem::FixedStep(float dt) {
    BindColliders();
    PushTransforms(dt);
    world_->Step(dt);
    WriteBack();
    DispatchTriggers();
}

void PhysicsSystem::OnObjectDeleted(GameObject& object) {
    // Normally the disable calls have removed everything already; this catches the rest.
    for (const auto& b : object.behaviours()) {
        if (auto* c = dynamic_cast<Collider2D*>(b.get())) {
            RemoveCollider(*c);
        } else if (auto* r = dynamic_cast<Rigidbody2D*>(b.get())) {
            RemoveBody(*r);
        }
    }
}

// --- bodies ------------------------------------------------------------------------------------

PhysicsSystem::BodyRecord& PhysicsSystem::RecordOf(const Rigidbody2D& body) {
    assert(body.bodyKey != 0 && body.bodyKey <= bodies_.size());
    return bodies_[body.bodyKey - 1];
}

const PhysicsSystem::BodyRecord* PhysicsSystem::FindRecord(const Rigidbody2D& body) const {
    if (body.bodyKey == 0 || body.bodyKey > bodies_.size()) return nullptr;
    return &bodies_[body.bodyKey - 1];
}

void PhysicsSystem::AddBody(Rigidbody2D& body) {
    if (body.bodyKey != 0) return;
    const Vec2 velocity = body.velocity();  // no body yet: the stored value
    GameObject& object = body.gameObject();
    BodyRecord record;
    record.component = &body;
    record.position = object.WorldPosition();
    record.angle = Radians(object.WorldRotation());
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.x = record.position.x;
    def.y = record.position.y;
    def.angle = record.angle;
    def.gravityScale = body.gravityScale();
    def.constraints = ToWorld(body.constraints());
    def.userData = Pack(object.handle());
    record.id = world_->CreateBody(def);
    world_->SetLinearVelocity(record.id, velocity.x, velocity.y);
    bodies_.push_back(record);
    body.bodyKey = bodies_.size();
    body.syncedVersion = object.transformVersion();
    rebindAll_ = true;
}

void PhysicsSystem::RemoveBody(Rigidbody2D& body) {
    if (body.bodyKey == 0) return;
    // Its colliders lose their fixtures with it and are bound anew before the next step.
    for (ColliderRecord& c : colliders_) {
        if (c.rigidbody == &body) Unbind(c);
    }
    const std::size_t index = body.bodyKey - 1;
    world_->DestroyBody(bodies_[index].id);
    if (index + 1 != bodies_.size()) {
        bodies_[index] = bodies_.back();
        bodies_[index].component->bodyKey = index + 1;
    }
    bodies_.pop_back();
    body.bodyKey = 0;
}

void PhysicsSystem::OnBodyChanged(Rigidbody2D& body) {
    if (body.bodyKey == 0) return;
    const BodyId id = RecordOf(body).id;
    world_->SetGravityScale(id, body.gravityScale());
    world_->SetConstraints(id, ToWorld(body.constraints()));
}

Vec2 PhysicsSystem::Velocity(const Rigidbody2D& body, Vec2 fallback) const {
    const BodyRecord* record = FindRecord(body);
    if (!record) return fallback;
    const PhysicsVec2 v = world_->GetLinearVelocity(record->id);
    return {v.x, v.y};
}

void PhysicsSystem::SetVelocity(Rigidbody2D& body, Vec2 v) {
    if (body.bodyKey == 0) return;  // kept by the component and applied when the body is made
    world_->SetLinearVelocity(RecordOf(body).id, v.x, v.y);
}

// --- colliders ---------------------------------------------------------------------------------

void PhysicsSystem::AddCollider(Collider2D& collider) {
    if (collider.colliderKey != 0) return;
    ColliderRecord record;
    record.component = &collider;
    record.circle = dynamic_cast<CircleCollider2D*>(&collider) != nullptr;
    colliders_.push_back(record);  // gets its fixture before the next step
    collider.colliderKey = colliders_.size();
}

void PhysicsSystem::RemoveCollider(Collider2D& collider) {
    if (collider.colliderKey == 0) return;
    const std::size_t index = collider.colliderKey - 1;
    Unbind(colliders_[index]);
    if (index + 1 != colliders_.size()) {
        colliders_[index] = colliders_.back();
        colliders_[index].component->colliderKey = index + 1;
    }
    colliders_.pop_back();
    collider.colliderKey = 0;
}

Rigidbody2D* PhysicsSystem::FindRigidbody(const Collider2D& collider) const {
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent()) {
        for (const auto& b : o->behaviours()) {
            auto* body = dynamic_cast<Rigidbody2D*>(b.get());
            if (body && body->bodyKey != 0) return body;
        }
    }
    return nullptr;
}

void PhysicsSystem::BindColliders() {
    for (ColliderRecord& record : colliders_) {
        if (record.bound && !rebindAll_) continue;
        if (record.parked) {
            // Out of the world; it comes back on its own when a rigidbody nears, or at once onto a
            // rigidbody that came above it.
            if (!rebindAll_) continue;
            Rigidbody2D* wanted = FindRigidbody(*record.component);
            if (wanted) Bind(record, wanted);
            continue;
        }
        Rigidbody2D* wanted = FindRigidbody(*record.component);
        if (record.bound && wanted == record.rigidbody) continue;
        Unbind(record);
        Bind(record, wanted);
    }
    rebindAll_ = false;
}

void PhysicsSystem::Bind(ColliderRecord& record, Rigidbody2D* rigidbody) {
    Collider2D& collider = *record.component;
    GameObject& object = collider.gameObject();
    const Affine2D& m = object.WorldMatrix();
    const uint64_t userData = Pack(object.handle());
    record.rigidbody = rigidbody;
    BodyId body;
    if (rigidbody) {
        body = RecordOf(*rigidbody).id;
    } else {
        BodyDef def;
        def.type = BodyType::Kinematic;
        const Vec2 p = object.WorldPosition();
        def.x = p.x;
        def.y = p.y;
        def.angle = Radians(object.WorldRotation());
        def.gravityScale = 0;
        def.userData = userData;
        record.ownBody = body = world_->CreateBody(def);
        record.bodyAxis = {m.a, m.b};
        record.bodyAngle = def.angle;
    }
    record.geometry = ComputeGeometry(record);
    record.axisX = {m.a, m.b};
    record.axisY = {m.c, m.d};
    record.trigger = collider.isTrigger();
    const Geometry& g = record.geometry;
    record.fixture =
        record.circle
            ? world_->AddCircle(body, g.halfWidth, g.offset.x, g.offset.y, record.trigger)
            : world_->AddBox(body, g.halfWidth, g.halfHeight, g.offset.x, g.offset.y, record.trigger);
    world_->SetUserData(record.fixture, userData);
    if (record.fixture.index >= fixtureOwners_.size()) fixtureOwners_.resize(record.fixture.index + 1);
    fixtureOwners_[record.fixture.index] = {record.fixture.generation, &collider};
    record.shapeVersion = collider.shapeVersion;
    collider.syncedVersion = object.transformVersion();
    record.bound = true;
    record.parked = false;
}

void PhysicsSystem::Unbind(ColliderRecord& record) {
    if (record.fixture.index < fixtureOwners_.size() &&
        fixtureOwners_[record.fixture.index].generation == record.fixture.generation) {
        fixtureOwners_[record.fixture.index] = {};
    }
    world_->RemoveCollider(record.fixture);  // stale ids (a body already gone) are ignored
    world_->DestroyBody(record.ownBody);
    record.fixture = {};
    record.ownBody = {};
    record.rigidbody = nullptr;
    record.bound = false;
    record.parked = false;
}

PhysicsSystem::Geometry PhysicsSystem::ComputeGeometry(const ColliderRecord& record) const {
    const Collider2D& collider = *record.component;
    const GameObject& object = collider.gameObject();
    const Affine2D& world = object.WorldMatrix();
    const float sx = world.ScaleX();
    const float sy = world.ScaleY(sx);
    Geometry g;
    if (record.circle) {
        const float r = static_cast<const CircleCollider2D&>(collider).radius();
        g.halfWidth = Extent(r * std::fmax(std::fabs(sx), std::fabs(sy)));
    } else {
        const Vec2 size = static_cast<const BoxCollider2D&>(collider).size();
        g.halfWidth = Extent(size.x * sx * 0.5f);
        g.halfHeight = Extent(size.y * sy * 0.5f);
    }
    const Vec2 offset = collider.offset();
    const GameObject* frame = record.rigidbody ? &record.rigidbody->gameObject() : &object;
    if (frame == &object) {
        // The body sits at the object itself: the offset only scales (exact, so it stays stable).
        g.offset = {offset.x * sx, offset.y * sy};
    } else {
        const Vec2 centre = world.Apply(offset) - frame->WorldPosition();
        const float a = -Radians(frame->WorldRotation());
        const float cs = std::cos(a), sn = std::sin(a);
        g.offset = {cs * centre.x - sn * centre.y, sn * centre.x + cs * centre.y};
    }
    return g;
}

// --- the step ----------------------------------------------------------------------------------

void PhysicsSystem::PushTransforms(float dt) {
    for (BodyRecord& record : bodies_) {
        Rigidbody2D& body = *record.component;
        const GameObject& object = body.gameObject();
        if (object.transformVersion() == body.syncedVersion) continue;
        record.position = object.WorldPosition();
        record.angle = Radians(object.WorldRotation());
        world_->SetTransform(record.id, record.position.x, record.position.y, record.angle);
        body.syncedVersion = object.transformVersion();
    }
    for (ColliderRecord& record : colliders_) {
        if (record.rigidbody) PushCollider(record);
    }
    GatherZones(dt);
    for (ColliderRecord& record : colliders_) {
        if (!record.rigidbody) PushOwnCollider(record);
    }
}

// A rigidbody collider's zone: its bounds now, widened by the way its body may travel in the step
// (gravity's share of it included), by the skin within which shapes already touch and by half its
// own size as a margin. A collider is parked only outside twice that, so that one at the edge does
// not go in and out of the world every step.
void PhysicsSystem::GatherZones(float dt) {
    zones_.clear();
    zonesComplete_ = false;
    if (!parking_) return;
    for (const ColliderRecord& record : colliders_) {
        if (!record.rigidbody) continue;
        if (zones_.size() == kParkingZones) return;
        const Rigidbody2D& body = *record.rigidbody;
        const PhysicsVec2 v = world_->GetLinearVelocity(RecordOf(body).id);
        const float pull = std::hypot(gravity_.x, gravity_.y) * std::fabs(body.gravityScale()) * dt;
        const float travel = (std::hypot(v.x, v.y) + pull) * dt;
        const PhysicsBounds bounds = world_->GetWorldBounds(record.fixture);
        const float size = std::max(bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y);
        const float reach = travel + PhysicsWorld::kContactSkin + 0.5f * size;
        if (!std::isfinite(reach)) return;
        zones_.push_back({Widened(bounds, reach), Widened(bounds, 2 * reach)});
    }
    zonesComplete_ = true;
}

// Without complete zones every collider is in the world; with them, one stays out (or goes out)
// while it is far from them all. One that comes back is first pushed into place while still out.
void PhysicsSystem::PushOwnCollider(ColliderRecord& record) {
    if (zonesComplete_) {
        const PhysicsBounds bounds = OwnBounds(record);
        if (record.parked && !Meets(bounds, &Zone::reach)) return;
        if (!record.parked && !Meets(bounds, &Zone::keep)) {
            Unbind(record);
            record.parked = true;
            return;
        }
    }
    if (record.parked) {
        Bind(record, nullptr);  // where its object is now, with its shape as it is now
        return;
    }
    PushCollider(record);
}

// Bounds that hold the collider's shape as its object's world matrix now places it: the world
// box of the rotated (and scaled) local box, or a circle's radius under the larger scale. The
// centre is the world position plus the turned offset, which is the sum the full matrix makes.
PhysicsBounds PhysicsSystem::OwnBounds(ColliderRecord& record) const {
    const Collider2D& collider = *record.component;
    const GameObject& object = collider.gameObject();
    if (record.ownBoundsShape == collider.shapeVersion &&
        record.ownBoundsTransform == object.transformVersion())
        return record.ownBounds;
    if (record.ownBoundsShape != collider.shapeVersion || record.ownBoundsTurn != object.turnVersion()) {
        const Affine2D& m = object.WorldMatrix();
        record.ownTurnedOffset = m.ApplyVector(collider.offset());
        float hx = 0, hy = 0;
        if (record.circle) {
            const float r = std::fabs(static_cast<const CircleCollider2D&>(collider).radius());
            hx = hy = r * std::fmax(std::fabs(m.a) + std::fabs(m.b), std::fabs(m.c) + std::fabs(m.d));
        } else {
            const Vec2 size = static_cast<const BoxCollider2D&>(collider).size();
            const float w = 0.5f * std::fabs(size.x), h = 0.5f * std::fabs(size.y);
            hx = std::fabs(m.a) * w + std::fabs(m.c) * h;
            hy = std::fabs(m.b) * w + std::fabs(m.d) * h;
        }
        record.ownHalfExtents = {hx + PhysicsWorld::kMinExtent, hy + PhysicsWorld::kMinExtent};
        record.ownBoundsTurn = object.turnVersion();
        record.ownBoundsShape = collider.shapeVersion;
    }
    const Vec2 p = object.WorldPosition();
    const Vec2 centre{record.ownTurnedOffset.x + p.x, record.ownTurnedOffset.y + p.y};
    const Vec2 half = record.ownHalfExtents;
    record.ownBounds = {{centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y}};
    record.ownBoundsTransform = object.transformVersion();
    return record.ownBounds;
}

// Bounds that are not finite meet every zone: such a collider stays in the world.
bool PhysicsSystem::Meets(const PhysicsBounds& bounds, PhysicsBounds Zone::*side) const {
    if (!std::isfinite(bounds.min.x + bounds.min.y + bounds.max.x + bounds.max.y)) return true;
    for (const Zone& zone : zones_) {
        if (Overlap(bounds, zone.*side)) return true;
    }
    return false;
}

std::size_t PhysicsSystem::worldBodyCount() const {
    return world_->BodyCount();
}

std::size_t PhysicsSystem::parkedCount() const {
    return static_cast<std::size_t>(std::count_if(colliders_.begin(), colliders_.end(),
                                                  [](const ColliderRecord& r) { return r.parked; }));
}

void PhysicsSystem::PushCollider(ColliderRecord& record) {
    Collider2D& collider = *record.component;
    const GameObject& object = collider.gameObject();
    if (object.transformVersion() == collider.syncedVersion && collider.shapeVersion == record.shapeVersion) {
        return;
    }
    if (collider.isTrigger() != record.trigger) {
        // The world cannot turn a fixture into a trigger or back: build it anew.
        Rigidbody2D* rigidbody = record.rigidbody;
        Unbind(record);
        Bind(record, rigidbody);
        return;
    }
    if (!record.rigidbody) {
        // The angle follows from the matrix's x axis alone: one that only moves keeps it. A circle
        // about its body's origin is the same shape at any angle, and nothing reads the angle of a
        // collider's own body, so such a body keeps its angle: a blade that only spins stays put.
        const Affine2D& m = object.WorldMatrix();
        const Vec2 axis{m.a, m.b};
        const Vec2 offset = collider.offset();
        const bool turnsUnseen = record.circle && offset.x == 0 && offset.y == 0;
        if (!turnsUnseen && !SameBits(axis, record.bodyAxis)) {
            record.bodyAxis = axis;
            record.bodyAngle = Radians(m.RotationDeg());
        }
        world_->SetTransform(record.ownBody, m.tx, m.ty, record.bodyAngle);
    }
    UpdateGeometry(record);
    record.shapeVersion = collider.shapeVersion;
    collider.syncedVersion = object.transformVersion();
}

void PhysicsSystem::UpdateGeometry(ColliderRecord& record) {
    // A collider placed at its body's origin keeps its geometry while the object only moves; the
    // common case of a trigger following its object then skips the work.
    const GameObject& object = record.component->gameObject();
    const Affine2D& m = object.WorldMatrix();
    const Vec2 axisX{m.a, m.b}, axisY{m.c, m.d};
    const bool atOrigin = !record.rigidbody || &record.rigidbody->gameObject() == &object;
    if (atOrigin && record.shapeVersion == record.component->shapeVersion && axisX == record.axisX &&
        axisY == record.axisY) {
        return;
    }
    record.axisX = axisX;
    record.axisY = axisY;
    const Geometry g = ComputeGeometry(record);
    if (g == record.geometry) return;
    if (record.circle) {
        world_->SetCircle(record.fixture, g.halfWidth, g.offset.x, g.offset.y);
    } else {
        world_->SetBox(record.fixture, g.halfWidth, g.halfHeight, g.offset.x, g.offset.y);
    }
    record.geometry = g;
}

void PhysicsSystem::WriteBack() {
    for (BodyRecord& record : bodies_) {
        Rigidbody2D& body = *record.component;
        GameObject& object = body.gameObject();
        const PhysicsVec2 p = world_->GetPosition(record.id);
        const float angle = world_->GetAngle(record.id);
        if (p.x != record.position.x || p.y != record.position.y) {
            record.position = {p.x, p.y};
            object.SetWorldPosition(record.position);
        }
        if (angle != record.angle) {
            record.angle = angle;
            object.SetWorldRotation(angle / kDegToRad);
        }
        body.syncedVersion = object.transformVersion();
    }
    // The write-back moved the bodies' colliders with them; that is no change to push.
    for (ColliderRecord& record : colliders_) {
        if (record.rigidbody)
            record.component->syncedVersion = record.component->gameObject().transformVersion();
    }
}

// --- triggers ----------------------------------------------------------------------------------

Collider2D* PhysicsSystem::ResolveCollider(ColliderId id, uint64_t userData) const {
    if (!world_->IsValid(id) || id.index >= fixtureOwners_.size()) return nullptr;
    const FixtureOwner& owner = fixtureOwners_[id.index];
    if (owner.generation != id.generation || !owner.collider) return nullptr;
    const GameObject* object = Unpack(engine_.objectRegistry(), userData);
    if (!object || object != &owner.collider->gameObject()) return nullptr;
    if (!object->activeInHierarchy() || object->isDestroying() || !owner.collider->enabled()) return nullptr;
    return owner.collider;
}

void PhysicsSystem::DispatchTriggers() {
    // Only Step writes the event list, so behaviours called from here cannot disturb it; they can
    // disable or move colliders, which is why both sides are resolved again before every call.
    const std::vector<TriggerEvent>& events = world_->TriggerEvents();
    for (const TriggerEvent& e : events) {
        if (e.kind == TriggerEventKind::Exit) continue;
        const bool enter = e.kind == TriggerEventKind::Enter;
        Collider2D* trigger = ResolveCollider(e.trigger, e.triggerUserData);
        Collider2D* other = ResolveCollider(e.other, e.otherUserData);
        if (!trigger || !other) continue;
        SendTrigger(*trigger, *other, enter);
        trigger = ResolveCollider(e.trigger, e.triggerUserData);
        other = ResolveCollider(e.other, e.otherUserData);
        if (!trigger || !other) continue;
        SendTrigger(*other, *trigger, enter);
    }
}

void PhysicsSystem::SendTrigger(Collider2D& self, Collider2D& other, bool enter) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (self.colliderKey != 0) {
        const Rigidbody2D* body = colliders_[self.colliderKey - 1].rigidbody;
        if (body && &body->gameObject() != targets[0]) targets[1] = &body->gameObject();
    }
    for (GameObject* target : targets) {
        if (!target) continue;
        // By index: a called behaviour may add components to its object.
        for (std::size_t i = 0; i < target->behaviours().size(); ++i) {
            Behaviour* b = target->behaviours()[i].get();
            if (!b->notifiedActive_) continue;
            if (enter) {
                b->OnTriggerEnter(other);
            } else {
                b->OnTriggerStay(other);
            }
        }
    }
}

}  // namespace engine

/*
 * Wraps a Box2D world behind generational handles: slot maps hold bodies and colliders, and Box2D
 * objects carry the slot index as user data so that contact callbacks can find their slot. Public
 * calls resolve a handle first, then act on the Box2D object. Step holds frozen bodies, runs Box2D
 * while contact callbacks feed the trigger tracker, puts frozen bodies back, carries out deferred
 * removals and then collects the trigger events. That order matters, since the later stages use
 * what the earlier ones leave behind. Destroying or removing something during the step only marks
 * and queues it, because Box2D's world is locked then.
 */
#include "engine/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/slot_map.h"
#include "engine/trigger_contacts.h"

namespace engine {

namespace {

// Every fixture gets this density, so mass follows area: a box with half sizes 1 and 0.5 covers 2
// square units and weighs 2. Triggers add mass in the same way.
constexpr float kDensity = 1.0f;
// With Box2D's default settings a polygon's radius is 0.01, so two of them make 0.02, which the
// skin just covers. Lowering kContactSkin or raising Box2D's slop stops the build here.
static_assert(PhysicsWorld::kContactSkin >= 2 * b2_polygonRadius, "the skin holds both shapes' radii");
constexpr std::size_t kReservedBodies = 512;
// Sizes the deferred lists and the frozen list as well as the pairs. The event list gets twice as
// much, because a pair reports both Enter and Stay on its first step: 64 new pairs make 128
// events.
constexpr std::size_t kReservedPairs = 64;

// Sizes must be positive and finite; anything else is clamped so Box2D never sees a degenerate shape.
float ClampExtent(float value) {
    assert(std::isfinite(value) && value > 0.0f && "collider sizes must be positive and finite");
    // NaN compares false with everything, so the finite test has to stand beside the range test. A
    // positive size below the minimum passes the assert and is raised quietly: 0.0004 becomes
    // 0.001.
    if (!std::isfinite(value) || value < PhysicsWorld::kMinExtent) {
        return PhysicsWorld::kMinExtent;
    }
    return value;
}

// Keeps NaN and infinity out of Box2D, where one bad value would spread through the solver to
// touching bodies. Each component is checked alone, so a bad x leaves a good y as it is.
float FiniteOrZero(float value) {
    assert(std::isfinite(value) && "physics values must be finite");
    return std::isfinite(value) ? value : 0.0f;
}

// Dynamic leaves the switch by break, so a value outside the enum also ends up as a dynamic body.
// Without a default case, the compiler can still warn when a new enumerator is not handled.
b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// What the wrapper knows about a body beyond Box2D's own state. The slot lives until
// DestroyBodyNow, but pendingDestroy makes Resolve refuse it as soon as destruction is requested.
struct BodySlot {
    b2Body* body = nullptr;
    uint64_t userData = 0;
    BodyType type = BodyType::Dynamic;
    Constraints constraints = Constraints::None;
    // The scale the caller asked for. While the body is FreezeAll, Box2D's own scale is 0 and this
    // is the only place the real value survives.
    float gravityScale = 1.0f;
    bool pendingDestroy = false;
    // Placement recorded by HoldFrozenBodies just before a step and read by RestoreFrozenBodies
    // just after it; it means nothing at other times or for bodies that are not frozen.
    b2Vec2 heldPosition{0.0f, 0.0f};
    float heldAngle = 0.0f;
};

// Keeps a collider's geometry in body-local terms next to its fixture, so that reshaping and
// bounds need not read it back from Box2D. Only the sizes that belong to `shape` are used; the
// others stay 0.
struct ColliderSlot {
    b2Fixture* fixture = nullptr;
    // Slot index of the owning body, without a generation. It cannot go stale, because
    // DestroyBodyNow removes all of a body's colliders before it releases the body's slot.
    uint32_t body = 0;
    uint64_t userData = 0;
    ColliderShape shape = ColliderShape::Box;
    bool trigger = false;
    bool pendingRemove = false;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float radius = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// Writes the slot's geometry into a Box2D shape of the matching type.
void WriteBox(const ColliderSlot& slot, b2PolygonShape& shape) {
    // The box is turned by 0 in the body's frame and always has four vertices, which is what lets
    // Reshape rewrite it inside a live fixture.
    shape.SetAsBox(slot.halfWidth, slot.halfHeight, b2Vec2(slot.offsetX, slot.offsetY), 0.0f);
}

void WriteCircle(const ColliderSlot& slot, b2CircleShape& shape) {
    shape.m_radius = slot.radius;
    shape.m_p.Set(slot.offsetX, slot.offsetY);
}

// Box2D leaves a dynamic body without fixtures massless, and gravity then has no hold on it.
// Such a body gets unit mass, as Box2D gives a dynamic body whose fixtures have no density.
void GiveMassIfEmpty(b2Body* body) {
    // Static and kinematic bodies have zero mass by design and must be left alone, hence the type
    // test.
    if (body->GetType() == b2_dynamicBody && body->GetMass() <= 0.0f) {
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center.SetZero();
        // Zero inertia means torques cannot spin a body that has no shape yet. The first fixture
        // added replaces this stand-by mass with one computed from its area.
        mass.I = 0.0f;
        body->SetMassData(&mass);
    }
}

// Grows the bounds just enough to hold the point. The bounds must already start at a point that
// belongs inside them, as a zero-filled value would wrongly pull in the world origin.
void Widen(PhysicsBounds& bounds, const b2Vec2& point) {
    bounds.min.x = std::min(bounds.min.x, point.x);
    bounds.min.y = std::min(bounds.min.y, point.y);
    bounds.max.x = std::max(bounds.max.x, point.x);
    bounds.max.y = std::max(bounds.max.y, point.y);
}

}  // namespace

// Owns the Box2D world and listens to its contacts. Box2D keeps a raw pointer to this object as
// its listener, so it must not move in memory; PhysicsWorld holds it through a unique_ptr for that
// reason among others.
struct PhysicsWorld::Impl final : b2ContactListener {
    b2World world;
    SlotMap<BodySlot> bodies;
    SlotMap<ColliderSlot> colliders;
    // Slot indices queued during a step. The pending flag makes Resolve fail from then on, so a
    // second request in the same step cannot queue the same index twice.
    std::vector<uint32_t> deferredBodies;
    std::vector<uint32_t> deferredColliders;
    std::vector<uint32_t> frozenBodies;  // FreezeAll bodies, held in place around each step
    TriggerContacts contacts{kReservedPairs};
    std::vector<TriggerEvent> events;
    std::size_t bodyCount = 0;
    // True only while Box2D's Step runs. It decides whether destruction happens at once or is
    // queued, and whether creating, moving and reshaping are refused.
    bool stepping = false;

    Impl(float gravityX, float gravityY) : world(b2Vec2(gravityX, gravityY)) {
        world.SetContactListener(this);
        bodies.Reserve(kReservedBodies);
        colliders.Reserve(kReservedBodies);
        deferredBodies.reserve(kReservedPairs);
        deferredColliders.reserve(kReservedPairs);
        frozenBodies.reserve(kReservedPairs);
        events.reserve(kReservedPairs * 2);
    }

    // Gives the slot only for a handle whose generation matches, whose Box2D body exists and which
    // is not waiting for destruction. Public body calls go through here, so a body destroyed
    // during a step is gone for callers at once, though Box2D still has it.
    BodySlot* Resolve(BodyId id) {
        BodySlot* slot = bodies.Get({id.index, id.generation});
        const bool live = slot != nullptr && slot->body != nullptr && !slot->pendingDestroy;
        return live ? slot : nullptr;
    }

    ColliderSlot* Resolve(ColliderId id) {
        // A collider also counts as gone once its body is waiting for destruction, even if nobody
        // removed the collider itself.
        ColliderSlot* slot = colliders.Get({id.index, id.generation});
        const bool live = slot != nullptr && slot->fixture != nullptr && !slot->pendingRemove &&
                          !bodies.At(slot->body).pendingDestroy;
        return live ? slot : nullptr;
    }

    // Turns a fixture back into a collider handle and its current user data by way of the stored
    // index. The slot must still be held, so ended contacts have to be reported before the slot is
    // erased.
    TriggerContacts::Side SideOf(b2Fixture* fixture) const {
        const auto index = static_cast<uint32_t>(fixture->GetUserData().pointer);
        const ColliderSlot& slot = colliders.At(index);
        return TriggerContacts::Side{ColliderId{index, colliders.IdAt(index).generation}, slot.userData};
    }

    // Box2D calls these during Step, and during fixture and body destruction at any time.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // The trigger goes first. If both fixtures are sensors, A takes the trigger role and the
        // pair is begun once, not once for each side. Pairs of two solid fixtures are ignored.
        if (a->IsSensor()) {
            contacts.Begin(SideOf(a), SideOf(b));
        } else if (b->IsSensor()) {
            contacts.Begin(SideOf(b), SideOf(a));
        }
    }

    void EndContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // The sides are passed in fixture order here, so unlike in BeginContact the first one need
        // not be the trigger.
        if (a->IsSensor() || b->IsSensor()) {
            contacts.End(SideOf(a), SideOf(b));
        }
    }

    // The collider slot is released only after Box2D has reported the ended contacts, which read it.
    void RemoveColliderNow(uint32_t index) {
        b2Fixture* fixture = colliders.At(index).fixture;
        b2Body* body = fixture->GetBody();
        // Box2D ends the fixture's touching contacts inside this call, which brings control back
        // to EndContact, and then recomputes the mass. If that was the last fixture, the body
        // would be massless, so it gets unit mass next.
        body->DestroyFixture(fixture);
        GiveMassIfEmpty(body);
        colliders.Erase(colliders.IdAt(index));
    }

    void DestroyBodyNow(uint32_t index) {
        b2Body* body = bodies.At(index).body;
        // The fixtures are removed one by one rather than left to world.DestroyBody, which would
        // free them without releasing their collider slots. Each pass takes the head of the list
        // off, so the loop ends when the list is empty.
        while (b2Fixture* fixture = body->GetFixtureList()) {
            RemoveColliderNow(static_cast<uint32_t>(fixture->GetUserData().pointer));
        }
        world.DestroyBody(body);
        // Must happen before the index can be reused: HoldFrozenBodies would otherwise touch an
        // empty slot or freeze an unrelated new body.
        MarkFrozen(index, false);
        bodies.Erase(bodies.IdAt(index));
        --bodyCount;
    }

    // Runs after Box2D's step, when its world is unlocked. Colliders go before bodies, because
    // destroying a body also releases its collider slots and would leave queued collider indices
    // pointing at released slots.
    void FlushDeferred() {
        for (const uint32_t index : deferredColliders) {
            if (colliders.At(index).fixture != nullptr) {  // its body may have gone first
                RemoveColliderNow(index);
            }
        }
        deferredColliders.clear();
        for (const uint32_t index : deferredBodies) {
            DestroyBodyNow(index);
        }
        deferredBodies.clear();
    }

    // Adds or drops an index so that it appears at most once; asking for the state it already has
    // changes nothing. The search is linear, which suits a short list.
    void MarkFrozen(uint32_t index, bool frozen) {
        const auto it = std::find(frozenBodies.begin(), frozenBodies.end(), index);
        if (frozen && it == frozenBodies.end()) {
            frozenBodies.push_back(index);
        } else if (!frozen && it != frozenBodies.end()) {
            frozenBodies.erase(it);
        }
    }

    // Brings the Box2D body in line with the slot's constraints and gravity scale, so callers
    // change the slot first and then call this. It may be repeated freely. A scale of 2 becomes 0
    // in Box2D under FreezeAll and returns to 2 on release, while the velocity restarts from zero.
    void ApplyConstraints(uint32_t index) {
        BodySlot& slot = bodies.At(index);
        b2Body* body = slot.body;
        MarkFrozen(index, slot.constraints == Constraints::FreezeAll);
        body->SetFixedRotation(slot.constraints != Constraints::None);
        if (slot.constraints == Constraints::FreezeAll) {
            body->SetGravityScale(0.0f);
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            body->SetAngularVelocity(0.0f);
        } else {
            body->SetGravityScale(slot.gravityScale);
        }
        GiveMassIfEmpty(body);  // changing the fixed-rotation flag recomputes the mass
    }

    // A frozen body is held in place around the step; only a solid contact could push it.
    void HoldFrozenBodies() {
        for (const uint32_t index : frozenBodies) {
            BodySlot& slot = bodies.At(index);
            // The placement is recorded anew for each step, so a SetTransform made between steps
            // becomes the new held place instead of being undone.
            slot.heldPosition = slot.body->GetPosition();
            slot.heldAngle = slot.body->GetAngle();
            slot.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            slot.body->SetAngularVelocity(0.0f);
        }
    }

    void RestoreFrozenBodies() {
        for (const uint32_t index : frozenBodies) {
            BodySlot& slot = bodies.At(index);
            const b2Vec2 position = slot.body->GetPosition();
            // The exact comparison is meant: an untouched body keeps the same bits and skips the
            // broad-phase update that SetTransform brings.
            if (position.x != slot.heldPosition.x || position.y != slot.heldPosition.y ||
                slot.body->GetAngle() != slot.heldAngle) {
                slot.body->SetTransform(slot.heldPosition, slot.heldAngle);
            }
            // Clears whatever a solid contact added during the step, so getters read zero and
            // pushes do not build up from step to step.
            slot.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            slot.body->SetAngularVelocity(0.0f);
        }
    }

    // Stores the geometry, then builds a fixture from it; AddBox and AddCircle have already
    // cleaned the values. Returns an invalid id for a dead body or during a step, before any slot
    // is taken.
    ColliderId AddCollider(BodyId bodyId, ColliderSlot geometry) {
        assert(!stepping && "colliders cannot be added during Step");
        BodySlot* body = Resolve(bodyId);
        if (body == nullptr || stepping) {
            return ColliderId{};
        }
        const SlotId id = colliders.Insert(geometry);
        const uint32_t index = id.index;
        const uint32_t generation = id.generation;
        ColliderSlot& slot = colliders.At(index);
        slot.body = bodyId.index;

        // Both shapes can live on the stack, because CreateFixture makes its own copy. They are
        // declared outside the branches so that def.shape still points to a live object when that
        // call is made.
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (slot.shape == ColliderShape::Box) {
            WriteBox(slot, box);
            def.shape = &box;
        } else {
            WriteCircle(slot, circle);
            def.shape = &circle;
        }
        def.isSensor = slot.trigger;
        def.density = kDensity;
        // Has to be the slot index, since SideOf and DestroyBodyNow read it back. Contacts begin
        // only inside Step, so user data set right after adding a collider is in place for its
        // first event.
        def.userData.pointer = index;
        slot.fixture = body->body->CreateFixture(&def);
        return ColliderId{index, generation};
    }

    // Shapes are edited in place (Box2D allows it while the vertex count stays), so contacts
    // survive a resize; the mass and the broad-phase bounds are then brought up to date.
    void Reshape(ColliderSlot& slot) {
        // The casts below rely on the slot's shape matching the fixture's; SetBox and SetCircle
        // check that before they come here.
        b2Shape* shape = slot.fixture->GetShape();
        if (slot.shape == ColliderShape::Box) {
            WriteBox(slot, *static_cast<b2PolygonShape*>(shape));
        } else {
            WriteCircle(slot, *static_cast<b2CircleShape*>(shape));
        }
        b2Body* body = slot.fixture->GetBody();
        body->ResetMassData();
        // Moving the body to where it already is makes Box2D recompute its broad-phase bounds from
        // the new shape. PhysicsWorld::SetTransform would not do, as it skips an unchanged
        // placement.
        body->SetTransform(body->GetPosition(), body->GetAngle());
    }
};

PhysicsWorld::PhysicsWorld(float gravityX, float gravityY)
    : m_impl(std::make_unique<Impl>(FiniteOrZero(gravityX), FiniteOrZero(gravityY))) {}

// Defaulted here and not in the header, because unique_ptr needs the complete Impl type to delete
// it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(float gravityX, float gravityY) {
    m_impl->world.SetGravity(b2Vec2(FiniteOrZero(gravityX), FiniteOrZero(gravityY)));
}

// --- bodies ---------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    Impl& impl = *m_impl;
    assert(!impl.stepping && "bodies cannot be created during Step");
    if (impl.stepping) {
        return BodyId{};
    }
    // The slot is taken first because its index goes into the Box2D body. ApplyConstraints comes
    // last, as it reads the slot's body, scale and constraints; it also gives a new dynamic body
    // its unit mass.
    const SlotId id = impl.bodies.Insert(BodySlot{});
    const uint32_t index = id.index;
    BodySlot& slot = impl.bodies.At(index);

    b2BodyDef bodyDef;
    bodyDef.type = ToBox2D(def.type);
    bodyDef.position.Set(FiniteOrZero(def.x), FiniteOrZero(def.y));
    bodyDef.angle = FiniteOrZero(def.angle);
    bodyDef.gravityScale = FiniteOrZero(def.gravityScale);
    // Dynamic bodies stay awake so that a trigger moved onto a resting body is still seen.
    bodyDef.allowSleep = def.type != BodyType::Dynamic;
    bodyDef.userData.pointer = index;

    slot.body = impl.world.CreateBody(&bodyDef);
    slot.userData = def.userData;
    slot.type = def.type;
    slot.gravityScale = bodyDef.gravityScale;
    slot.constraints = def.constraints;
    impl.ApplyConstraints(index);
    ++impl.bodyCount;
    return BodyId{index, id.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& impl = *m_impl;
    BodySlot* slot = impl.Resolve(id);
    if (slot == nullptr) {
        return;
    }
    if (impl.stepping) {
        // From here on the handle reads as invalid, while the Box2D body lives on until
        // FlushDeferred.
        slot->pendingDestroy = true;
        impl.deferredBodies.push_back(id.index);
        return;
    }
    impl.DestroyBodyNow(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return m_impl->Resolve(id) != nullptr;
}

std::size_t PhysicsWorld::BodyCount() const {
    // A body whose destruction is queued still counts until the step ends, although IsValid
    // already denies it.
    return m_impl->bodyCount;
}

BodyType PhysicsWorld::GetType(BodyId id) const {
    const BodySlot* slot = m_impl->Resolve(id);
    // A stale handle also reads as Static, so call IsValid where the difference matters.
    return slot != nullptr ? slot->type : BodyType::Static;
}

uint64_t PhysicsWorld::GetUserData(BodyId id) const {
    const BodySlot* slot = m_impl->Resolve(id);
    return slot != nullptr ? slot->userData : 0;
}

void PhysicsWorld::SetUserData(BodyId id, uint64_t userData) {
    if (BodySlot* slot = m_impl->Resolve(id)) {
        slot->userData = userData;
    }
}

void PhysicsWorld::SetTransform(BodyId id, float x, float y, float angle) {
    assert(!m_impl->stepping && "bodies cannot be moved during Step");
    BodySlot* slot = m_impl->Resolve(id);
    if (slot == nullptr || m_impl->stepping) {
        return;
    }
    const b2Vec2 position(FiniteOrZero(x), FiniteOrZero(y));
    const float newAngle = FiniteOrZero(angle);
    b2Body* body = slot->body;
    // Objects re-place their bodies every step; an unchanged placement skips Box2D's proxy update.
    if (body->GetPosition() == position && body->GetAngle() == newAngle) {
        return;
    }
    body->SetTransform(position, newAngle);
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    assert(!m_impl->stepping && "bodies cannot be enabled or disabled during Step");
    BodySlot* slot = m_impl->Resolve(id);
    // Leaving early when nothing changes keeps the body's current contacts as they are. A real
    // disable makes Box2D destroy them, which reaches EndContact.
    if (slot == nullptr || m_impl->stepping || slot->body->IsEnabled() == enabled) {
        return;
    }
    slot->body->SetEnabled(enabled);
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    const BodySlot* slot = m_impl->Resolve(id);
    return slot != nullptr && slot->body->IsEnabled();
}

PhysicsVec2 PhysicsWorld::GetPosition(BodyId id) const {
    const BodySlot* slot = m_impl->Resolve(id);
    if (slot == nullptr) {
        return PhysicsVec2{};
    }
    // This is the body's origin, not its centre of mass; the two differ when colliders are offset.
    const b2Vec2& p = slot->body->GetPosition();
    return PhysicsVec2{p.x, p.y};
}

float PhysicsWorld::GetAngle(BodyId id) const {
    const BodySlot* slot = m_impl->Resolve(id);
    return slot != nullptr ? slot->body->GetAngle() : 0.0f;
}

void PhysicsWorld::SetLinearVelocity(BodyId id, float vx, float vy) {
    BodySlot* slot = m_impl->Resolve(id);
    if (slot == nullptr || slot->constraints == Constraints::FreezeAll) {
        return;
    }
    // Box2D ignores this for static bodies. For the others it is the velocity of the centre of
    // mass.
    slot->body->SetLinearVelocity(b2Vec2(FiniteOrZero(vx), FiniteOrZero(vy)));
}

PhysicsVec2 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    const BodySlot* slot = m_impl->Resolve(id);
    if (slot == nullptr) {
        return PhysicsVec2{};
    }
    const b2Vec2& v = slot->body->GetLinearVelocity();
    return PhysicsVec2{v.x, v.y};
}

void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
    BodySlot* slot = m_impl->Resolve(id);
    if (slot == nullptr) {
        return;
    }
    // The slot is updated even while the body is frozen; ApplyConstraints then decides whether
    // Box2D sees the new scale or 0.
    slot->gravityScale = FiniteOrZero(scale);
    m_impl->ApplyConstraints(id.index);
}

float PhysicsWorld::GetGravityScale(BodyId id) const {
    const BodySlot* slot = m_impl->Resolve(id);
    // Reports the requested scale, which for a frozen body differs from the 0 that Box2D is using.
    return slot != nullptr ? slot->gravityScale : 0.0f;
}

void PhysicsWorld::SetConstraints(BodyId id, Constraints constraints) {
    BodySlot* slot = m_impl->Resolve(id);
    if (slot == nullptr || slot->constraints == constraints) {
        return;
    }
    // Must be stored before ApplyConstraints, which works from the slot alone.
    slot->constraints = constraints;
    m_impl->ApplyConstraints(id.index);
}

Constraints PhysicsWorld::GetConstraints(BodyId id) const {
    const BodySlot* slot = m_impl->Resolve(id);
    return slot != nullptr ? slot->constraints : Constraints::None;
}

// --- colliders ------------------------------------------------------------------------------

ColliderId PhysicsWorld::AddBox(BodyId body, float halfWidth, float halfHeight, float offsetX, float offsetY,
                                bool isTrigger) {
    ColliderSlot geometry;
    geometry.shape = ColliderShape::Box;
    geometry.trigger = isTrigger;
    geometry.halfWidth = ClampExtent(halfWidth);
    geometry.halfHeight = ClampExtent(halfHeight);
    geometry.offsetX = FiniteOrZero(offsetX);
    geometry.offsetY = FiniteOrZero(offsetY);
    return m_impl->AddCollider(body, geometry);
}

ColliderId PhysicsWorld::AddCircle(BodyId body, float radius, float offsetX, float offsetY, bool isTrigger) {
    ColliderSlot geometry;
    geometry.shape = ColliderShape::Circle;
    geometry.trigger = isTrigger;
    geometry.radius = ClampExtent(radius);
    geometry.offsetX = FiniteOrZero(offsetX);
    geometry.offsetY = FiniteOrZero(offsetY);
    return m_impl->AddCollider(body, geometry);
}

bool PhysicsWorld::SetBox(ColliderId id, float halfWidth, float halfHeight, float offsetX, float offsetY) {
    assert(!m_impl->stepping && "colliders cannot be reshaped during Step");
    ColliderSlot* slot = m_impl->Resolve(id);
    // All refusals come before the first write, so a false result leaves both the slot and the
    // fixture unchanged.
    if (slot == nullptr || slot->shape != ColliderShape::Box || m_impl->stepping) {
        return false;
    }
    slot->halfWidth = ClampExtent(halfWidth);
    slot->halfHeight = ClampExtent(halfHeight);
    slot->offsetX = FiniteOrZero(offsetX);
    slot->offsetY = FiniteOrZero(offsetY);
    m_impl->Reshape(*slot);
    return true;
}

bool PhysicsWorld::SetCircle(ColliderId id, float radius, float offsetX, float offsetY) {
    assert(!m_impl->stepping && "colliders cannot be reshaped during Step");
    ColliderSlot* slot = m_impl->Resolve(id);
    if (slot == nullptr || slot->shape != ColliderShape::Circle || m_impl->stepping) {
        return false;
    }
    slot->radius = ClampExtent(radius);
    slot->offsetX = FiniteOrZero(offsetX);
    slot->offsetY = FiniteOrZero(offsetY);
    m_impl->Reshape(*slot);
    return true;
}

bool PhysicsWorld::SetCircleRadius(ColliderId id, float radius) {
    const ColliderSlot* slot = m_impl->Resolve(id);
    if (slot == nullptr) {
        return false;
    }
    // SetCircle resolves the id again and rejects a box, so neither the shape nor the step needs
    // checking here. The stored offsets are passed back unchanged.
    return SetCircle(id, radius, slot->offsetX, slot->offsetY);
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    Impl& impl = *m_impl;
    ColliderSlot* slot = impl.Resolve(id);
    if (slot == nullptr) {
        return;
    }
    if (impl.stepping) {
        // The fixture stays in Box2D until the step ends, but the handle stops resolving now.
        slot->pendingRemove = true;
        impl.deferredColliders.push_back(id.index);
        return;
    }
    impl.RemoveColliderNow(id.index);
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return m_impl->Resolve(id) != nullptr;
}

BodyId PhysicsWorld::BodyOf(ColliderId id) const {
    const ColliderSlot* slot = m_impl->Resolve(id);
    if (slot == nullptr) {
        return BodyId{};
    }
    // The slot stores only the body's index, so the generation is looked up to make a full handle
    // that the caller can use.
    return BodyId{slot->body, m_impl->bodies.IdAt(slot->body).generation};
}

ColliderShape PhysicsWorld::GetShape(ColliderId id) const {
    const ColliderSlot* slot = m_impl->Resolve(id);
    return slot != nullptr ? slot->shape : ColliderShape::Box;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderSlot* slot = m_impl->Resolve(id);
    return slot != nullptr && slot->trigger;
}

uint64_t PhysicsWorld::GetUserData(ColliderId id) const {
    const ColliderSlot* slot = m_impl->Resolve(id);
    return slot != nullptr ? slot->userData : 0;
}

void PhysicsWorld::SetUserData(ColliderId id, uint64_t userData) {
    if (ColliderSlot* slot = m_impl->Resolve(id)) {
        slot->userData = userData;
        // Pairs that are already touching were begun with the old value, so the tracker is told
        // too; otherwise their later events could name the former owner.
        m_impl->contacts.SetUserData(id, userData);
    }
}

PhysicsBounds PhysicsWorld::GetWorldBounds(ColliderId id) const {
    const ColliderSlot* slot = m_impl->Resolve(id);
    if (slot == nullptr) {
        // A stale id gives an empty box at the origin, which a caller could mistake for a real
        // place.
        return PhysicsBounds{};
    }
    const b2Transform& xf = slot->fixture->GetBody()->GetTransform();
    // The offset turns with the body, so the centre is transformed in full. A circle's radius is
    // the same in every direction and needs no turning.
    const b2Vec2 centre = b2Mul(xf, b2Vec2(slot->offsetX, slot->offsetY));
    if (slot->shape == ColliderShape::Circle) {
        return PhysicsBounds{{centre.x - slot->radius, centre.y - slot->radius},
                             {centre.x + slot->radius, centre.y + slot->radius}};
    }
    // Starts at the centre, which is always inside, then takes in all four turned corners. A box
    // with half sizes 2 and 1, no offset, on a body at (10, 0) turned by 90 degrees gives about 9
    // to 11 in x and -2 to 2 in y.
    PhysicsBounds bounds{{centre.x, centre.y}, {centre.x, centre.y}};
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            const b2Vec2 corner(slot->offsetX + sx * slot->halfWidth, slot->offsetY + sy * slot->halfHeight);
            Widen(bounds, b2Mul(xf, corner));
        }
    }
    return bounds;
}

// --- stepping -------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    Impl& impl = *m_impl;
    assert(!impl.stepping && "Step is not re-entrant");
    assert(std::isfinite(dt) && dt >= 0.0f && "the step must be a finite, non-negative time");
    if (impl.stepping) {
        return;
    }
    if (!std::isfinite(dt) || dt < 0.0f) {
        // A step of zero time moves nothing, but Box2D still updates its contacts, so trigger
        // pairs are kept current.
        dt = 0.0f;
    }
    impl.HoldFrozenBodies();
    impl.stepping = true;
    impl.world.Step(dt, kVelocityIterations, kPositionIterations);
    impl.stepping = false;
    // Comes before the flush, while bodies queued for destruction still exist and the frozen list
    // still matches the slots.
    impl.RestoreFrozenBodies();
    impl.FlushDeferred();
    // Collected last, so that pairs ended by the deferred removals just above are reported as part
    // of this step.
    impl.contacts.Collect(impl.events);
}

const std::vector<TriggerEvent>& PhysicsWorld::TriggerEvents() const {
    // Refers to the one vector that each Step fills again; copy whatever has to outlast the next
    // step.
    return m_impl->events;
}

}  // namespace engine

/*
 * Exercises a physics world through its public calls: bodies and colliders are created, the world
 * is stepped at a fixed rate, then positions, velocities, bounds and trigger events are read back.
 * Trigger events are read after each step of interest, because the list describes the latest step
 * only. A contact starts with Enter and Stay in one step, goes on with Stay, and ends with a lone
 * Exit. The fixture's world has gravity, yet its helper creates bodies with a gravity scale of 0,
 * so they move only when a test asks for it. Tests that need a clean start for each case build a
 * local world inside the loop.
 */
#include "engine/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

using Kind = TriggerEventKind;
using Kinds = std::vector<TriggerEventKind>;

// Fifty steps of 0.02 make one second, which is where the loop counts of 50 and 100 come from.
constexpr float kStep = 0.02f;
// Negative because y points up: a falling body's y and its vertical velocity both go below their
// starting values.
constexpr float kGravity = -10.0f;
// With shapes about one unit wide, this distance guarantees no overlap with anything near the
// origin.
constexpr float kFar = 100.0f;

// GoogleTest builds a new fixture for each test, so bodies do not carry over between tests. Within
// one test they do, so loops over cases must destroy their body or use a world of their own.
class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsWorld world{0.0f, kGravity};

    // The gravity scale defaults to 0 here, whereas a plain BodyDef falls once it is unfrozen.
    // Tests of overlap rely on this to keep a dynamic body where it was put. The user data given
    // here belongs to the body, not to a collider on it.
    BodyId Body(BodyType type, float x, float y, float gravityScale = 0.0f, uint64_t userData = 0) {
        BodyDef def;
        def.type = type;
        def.x = x;
        def.y = y;
        def.gravityScale = gravityScale;
        def.userData = userData;
        return world.CreateBody(def);
    }

    // A body with one unit box (half size 0.5) on it.
    ColliderId BoxBody(BodyType type, float x, float y, bool isTrigger, uint64_t userData = 0) {
        const ColliderId id = world.AddBox(Body(type, x, y), 0.5f, 0.5f, 0.0f, 0.0f, isTrigger);
        // The value is set on the collider, and the body keeps 0. Trigger events report the
        // colliders' values, so tests that check them must set them here.
        world.SetUserData(id, userData);
        return id;
    }

    // After several steps only the last one's trigger events can be read. Tests that count or
    // order events call Step themselves and look after each call.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(kStep);
        }
    }

    // Kinds of this step's events that involve the collider, in order.
    Kinds KindsOf(ColliderId collider) const {
        // Matching either side lets a test ask about the solid collider or the trigger alike. The
        // order is kept because tests compare whole lists, such as Enter before Stay.
        Kinds kinds;
        for (const TriggerEvent& e : world.TriggerEvents()) {
            if (e.trigger == collider || e.other == collider) {
                kinds.push_back(e.kind);
            }
        }
        return kinds;
    }
};

TEST_F(PhysicsWorldTest, GravityScaleDecidesHowFastABodyFalls) {
    struct Case {
        float gravityScale;
        // A range is used because stepping is not exact: 50 steps that update velocity before
        // position give a drop of 5.1, and the other order gives 4.9. A scale of 0 must give
        // exactly 0.
        float minDrop;
        float maxDrop;
    };
    // One second of fixed steps under g = 10: a free fall of about 5 m.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 4.5f, 5.5f}, {2.0f, 9.0f, 11.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravityScale);
        const BodyId body = Body(BodyType::Dynamic, 0.0f, 0.0f, c.gravityScale);
        world.AddBox(body, 0.5f, 0.5f, 0.0f, 0.0f, false);
        Steps(50);
        // Negated so that a fall counts as a positive drop.
        const float drop = -world.GetPosition(body).y;
        EXPECT_GE(drop, c.minDrop);
        EXPECT_LE(drop, c.maxDrop);
        EXPECT_EQ(world.GetPosition(body).x, 0.0f);
        // The next case starts at the same spot, so a body left behind would collide with it and
        // spoil the measured drop.
        world.DestroyBody(body);
    }
}

TEST_F(PhysicsWorldTest, ZeroGravityScaleSetLaterKeepsTheVelocity) {
    // This body has no collider, so gravity has to act on it without any shape to supply mass.
    const BodyId body = Body(BodyType::Dynamic, 0.0f, 0.0f, 1.0f);
    Steps(10);
    world.SetGravityScale(body, 0.0f);
    const PhysicsVec2 before = world.GetLinearVelocity(body);
    // Ten steps at g = 10 give roughly -2. Without this check, a body that had never moved would
    // pass the comparison below with a velocity of 0.
    ASSERT_LT(before.y, 0.0f);
    Steps(10);
    EXPECT_FLOAT_EQ(world.GetLinearVelocity(body).y, before.y);
    EXPECT_EQ(world.GetGravityScale(body), 0.0f);
}

TEST_F(PhysicsWorldTest, VelocityIsKeptAndMovesDynamicAndKinematicBodies) {
    // A static body drops the velocity it is given and reads back zero. The other two cases keep
    // it, and the dynamic one is not accelerated because the helper's gravity scale is 0.
    struct Case {
        BodyType type;
        PhysicsVec2 expected;
    };
    const Case cases[] = {{BodyType::Dynamic, {3.0f, -2.0f}},
                          {BodyType::Kinematic, {3.0f, -2.0f}},
                          {BodyType::Static, {0.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const BodyId body = Body(c.type, 1.0f, 1.0f);
        world.SetLinearVelocity(body, 3.0f, -2.0f);
        EXPECT_EQ(world.GetLinearVelocity(body).x, c.expected.x);
        EXPECT_EQ(world.GetLinearVelocity(body).y, c.expected.y);
        Steps(50);  // one second
        // One second at (3, -2) from (1, 1) ends at (4, -1). The tolerance covers rounding summed
        // over 50 steps, while the velocity itself must match exactly.
        EXPECT_NEAR(world.GetPosition(body).x, 1.0f + c.expected.x, 1e-3f);
        EXPECT_NEAR(world.GetPosition(body).y, 1.0f + c.expected.y, 1e-3f);
        world.DestroyBody(body);
    }
}

TEST_F(PhysicsWorldTest, FreezeAllBodyStaysPutYetMeetsAKinematicTrigger) {
    // The type and gravity scale keep their defaults. That makes the body dynamic and subject to
    // gravity, so the freeze alone is what holds it in place.
    BodyDef def;
    def.x = 2.0f;
    def.y = 3.0f;
    def.angle = 0.25f;
    def.constraints = Constraints::FreezeAll;
    const BodyId frozen = world.CreateBody(def);
    const ColliderId solid = world.AddBox(frozen, 0.5f, 0.5f, 0.0f, 0.0f, false);
    // Parked far off first, so that the steps below can show the frozen body at rest with no
    // events. It is kinematic, and a kinematic trigger meets dynamic bodies only, so the frozen
    // body must still count as dynamic.
    const ColliderId trigger = BoxBody(BodyType::Kinematic, kFar, kFar, true);

    world.SetLinearVelocity(frozen, 5.0f, 5.0f);  // discarded while frozen
    Steps(20);
    // Freezing must not show up as a change of type, even though the body behaves as if it could
    // not move.
    EXPECT_EQ(world.GetType(frozen), BodyType::Dynamic);
    EXPECT_EQ(world.GetPosition(frozen).x, 2.0f);
    EXPECT_EQ(world.GetPosition(frozen).y, 3.0f);
    EXPECT_EQ(world.GetAngle(frozen), 0.25f);
    EXPECT_EQ(world.GetLinearVelocity(frozen).x, 0.0f);
    EXPECT_EQ(world.GetLinearVelocity(frozen).y, 0.0f);
    EXPECT_TRUE(world.TriggerEvents().empty());

    // The centres end up 0.2 and 0.1 apart, well within the boxes' half sizes, so the next step
    // finds an overlap.
    world.SetTransform(world.BodyOf(trigger), 2.2f, 3.1f, 0.0f);
    world.Step(kStep);
    EXPECT_EQ(KindsOf(solid), (Kinds{Kind::Enter, Kind::Stay}));
    world.Step(kStep);
    EXPECT_EQ(KindsOf(solid), (Kinds{Kind::Stay}));
    EXPECT_EQ(world.GetPosition(frozen).y, 3.0f);

    // SetTransform still moves a frozen body; unfreezing hands it back to gravity.
    world.SetTransform(frozen, 10.0f, 10.0f, 0.0f);
    // Moving a frozen body must not wake gravity: y stays exactly 10 until the constraints are
    // lifted.
    Steps(5);
    EXPECT_EQ(world.GetPosition(frozen).y, 10.0f);
    world.SetConstraints(frozen, Constraints::None);
    Steps(5);
    EXPECT_LT(world.GetPosition(frozen).y, 10.0f);
}

TEST_F(PhysicsWorldTest, FreezeAllBodyIsNotPushedBySolidBodies) {
    BodyDef def;
    def.constraints = Constraints::FreezeAll;
    const BodyId frozen = world.CreateBody(def);
    world.AddBox(frozen, 0.5f, 0.5f, 0.0f, 0.0f, false);
    // The boxes touch when the centres are 1.0 apart in height, so this one drops about 0.5 first.
    // Landing 0.3 off centre gives the impact a chance to turn or shift the lower box, which the
    // exact checks would reveal.
    const BodyId falling = Body(BodyType::Dynamic, 0.3f, 1.5f, 1.0f);
    world.AddBox(falling, 0.5f, 0.5f, 0.0f, 0.0f, false);
    Steps(100);
    EXPECT_EQ(world.GetPosition(frozen).x, 0.0f);
    EXPECT_EQ(world.GetPosition(frozen).y, 0.0f);
    EXPECT_EQ(world.GetAngle(frozen), 0.0f);
    // Resting flat puts the centre near 1.0, whereas two seconds of free fall would take it to
    // about -18, so 0.5 separates the two clearly.
    EXPECT_GT(world.GetPosition(falling).y, 0.5f);  // it rests on the frozen body
}

// The unconstrained run is the control: it proves that the setup really tips a box, without which
// an unchanged angle would mean nothing.
TEST_F(PhysicsWorldTest, FreezeRotationKeepsTheAngleWhenTippingOverAnEdge) {
    for (const Constraints constraints : {Constraints::None, Constraints::FreezeRotation}) {
        SCOPED_TRACE(static_cast<int>(constraints));
        PhysicsWorld local(0.0f, kGravity);
        const BodyId ground = local.CreateBody(BodyDef{.type = BodyType::Static});
        // The top surface is at y = 0.5 and the right edge at x = 5. The box, centred at 5.3,
        // spans 4.8 to 5.8 and drops 0.2 before its left part lands on the edge.
        local.AddBox(ground, 5.0f, 0.5f, 0.0f, 0.0f, false);
        // Resting mostly beyond the ground's right edge, so it tips over unless rotation is frozen.
        const BodyId box = local.CreateBody(BodyDef{.x = 5.3f, .y = 1.2f, .constraints = constraints});
        local.AddBox(box, 0.5f, 0.5f, 0.0f, 0.0f, false);
        for (int i = 0; i < 50; ++i) {
            local.Step(kStep);
        }
        if (constraints == Constraints::FreezeRotation) {
            EXPECT_EQ(local.GetAngle(box), 0.0f);
        } else {
            // The absolute value accepts a turn in either direction, and 0.1 radians is far beyond
            // solver jitter.
            EXPECT_GT(std::abs(local.GetAngle(box)), 0.1f);
        }
    }
}

TEST_F(PhysicsWorldTest, LastingOverlapIsEnterOnceStayEveryStepAndExitWhenApart) {
    // The boxes' centres are 0.4 apart, so they overlap by 0.6. The player has no gravity, and a
    // trigger does not push, so the overlap lasts until the test moves it away.
    const ColliderId player = BoxBody(BodyType::Dynamic, 0.0f, 0.0f, false, 7);
    const ColliderId trigger = BoxBody(BodyType::Static, 0.4f, 0.0f, true, 9);

    std::vector<Kinds> perStep;
    for (int i = 0; i < 5; ++i) {
        world.Step(kStep);
        // Copied out after each step, since the next step replaces the world's list.
        perStep.push_back(KindsOf(player));
    }
    const Kinds stay{Kind::Stay};
    EXPECT_EQ(perStep, (std::vector<Kinds>{{Kind::Enter, Kind::Stay}, stay, stay, stay, stay}));

    // The roles are fixed by which collider is the trigger, not by the order of creation: the
    // player was created first and is still the other side. The fields are read before the next
    // Step changes the list behind this reference.
    const TriggerEvent& e = world.TriggerEvents().front();
    EXPECT_EQ(e.trigger, trigger);
    EXPECT_EQ(e.other, player);
    EXPECT_EQ(e.triggerUserData, 9u);
    EXPECT_EQ(e.otherUserData, 7u);

    world.SetTransform(world.BodyOf(player), kFar, 0.0f, 0.0f);
    world.Step(kStep);
    // The step that ends a contact reports no Stay beside the Exit, and the step after it reports
    // nothing.
    EXPECT_EQ(KindsOf(player), (Kinds{Kind::Exit}));
    world.Step(kStep);
    EXPECT_TRUE(world.TriggerEvents().empty());
}

// Being disabled takes a body out of contact checks but not out of reach: its transform can still
// be changed, and the new place counts once it is enabled.
TEST_F(PhysicsWorldTest, ADisabledBodyTouchesNothingUntilEnabledAgainWhereverItWasMoved) {
    const ColliderId player = BoxBody(BodyType::Dynamic, 0.0f, 0.0f, false);
    const ColliderId trap = BoxBody(BodyType::Kinematic, 0.4f, 0.0f, true);
    const BodyId trapBody = world.BodyOf(trap);
    world.Step(kStep);
    EXPECT_EQ(KindsOf(player), (Kinds{Kind::Enter, Kind::Stay}));

    world.SetEnabled(trapBody, false);  // while touching: the pair ends
    EXPECT_FALSE(world.IsEnabled(trapBody));
    world.Step(kStep);
    // The Exit is delivered by the step after disabling, so code that reads events once per step
    // does not miss it.
    EXPECT_EQ(KindsOf(player), (Kinds{Kind::Exit}));
    world.SetTransform(trapBody, kFar, 0.0f, 0.0f);
    world.SetTransform(trapBody, 0.2f, 0.0f, 0.0f);  // back onto the player, still out of the world
    world.Step(kStep);
    EXPECT_TRUE(world.TriggerEvents().empty());

    world.SetEnabled(trapBody, true);
    EXPECT_TRUE(world.IsEnabled(trapBody));
    world.Step(kStep);
    // Enabling starts a new contact with its own Enter, even though the two overlapped before.
    EXPECT_EQ(KindsOf(player), (Kinds{Kind::Enter, Kind::Stay}));
    // The box's centre is 0.2 and its half size 0.5, giving -0.3. This shows that the last move
    // made while disabled was the one kept.
    EXPECT_FLOAT_EQ(world.GetWorldBounds(trap).min.x, -0.3f);
}

// The boxes overlap while the player's centre is between y = 1 and y = -1. Falling from 3, it
// crosses that span in about a quarter of a second, so some 13 steps report Stay.
TEST_F(PhysicsWorldTest, DynamicBodyFallsThroughAStaticTrigger) {
    const BodyId body = Body(BodyType::Dynamic, 0.0f, 3.0f, 1.0f);
    const ColliderId player = world.AddBox(body, 0.5f, 0.5f, 0.0f, 0.0f, false);
    BoxBody(BodyType::Static, 0.0f, 0.0f, true);

    int enters = 0;
    int stays = 0;
    int exits = 0;
    int staysAfterExit = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step(kStep);
        for (const Kind kind : KindsOf(player)) {
            // Each comparison adds 0 or 1. Exits are counted before the last line, so a Stay that
            // follows an Exit within the same step is caught too.
            enters += kind == Kind::Enter;
            exits += kind == Kind::Exit;
            stays += kind == Kind::Stay;
            staysAfterExit += kind == Kind::Stay && exits > 0;
        }
    }
    EXPECT_LT(world.GetPosition(body).y, -10.0f);  // a trigger does not stop it
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(stays, 1);
    EXPECT_EQ(staysAfterExit, 0);
}

TEST_F(PhysicsWorldTest, ContactsNeedADynamicBody) {
    // A pair is reported only when at least one side is dynamic; which side is the trigger makes
    // no difference. Two triggers can also meet, provided one of them is dynamic.
    struct Case {
        BodyType triggerType;
        BodyType otherType;
        bool otherIsTrigger;
        bool touches;
    };
    const Case cases[] = {
        {BodyType::Static, BodyType::Dynamic, false, true},
        {BodyType::Kinematic, BodyType::Dynamic, false, true},
        {BodyType::Dynamic, BodyType::Static, false, true},
        {BodyType::Dynamic, BodyType::Dynamic, true, true},
        {BodyType::Kinematic, BodyType::Static, false, false},
        {BodyType::Static, BodyType::Kinematic, false, false},
        {BodyType::Kinematic, BodyType::Kinematic, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.triggerType) << " vs " << static_cast<int>(c.otherType));
        PhysicsWorld local(0.0f, 0.0f);
        const ColliderId trigger =
            local.AddBox(local.CreateBody(BodyDef{.type = c.triggerType}), 0.5f, 0.5f, 0.0f, 0.0f, true);
        // A circle of radius 0.5 at x = 0.5 reaches from 0 to 1 and so overlaps the box's right
        // half. Cases without events therefore fail to touch because of the body types, not the
        // distance.
        local.AddCircle(local.CreateBody(BodyDef{.type = c.otherType, .x = 0.5f}), 0.5f, 0.0f, 0.0f,
                        c.otherIsTrigger);
        local.Step(kStep);
        const bool touched = !local.TriggerEvents().empty();
        EXPECT_EQ(touched, c.touches);
        if (touched) {
            // When both colliders are triggers, either could take this role. The test expects the
            // one created first.
            EXPECT_EQ(local.TriggerEvents().front().trigger.index, trigger.index);
        }
    }
}

// Both boxes sit at the origin and would overlap for good, so the Exit can only come from the
// removal.
TEST_F(PhysicsWorldTest, RemovingEitherSideEndsTheContactWithoutDanglingEvents) {
    enum class Removal { OtherBody, TriggerBody, OtherCollider, TriggerCollider };
    for (const Removal removal :
         {Removal::OtherBody, Removal::TriggerBody, Removal::OtherCollider, Removal::TriggerCollider}) {
        SCOPED_TRACE(static_cast<int>(removal));
        // World gravity is 0 because the other body is made with default settings and would
        // otherwise fall.
        PhysicsWorld local(0.0f, 0.0f);
        const BodyId otherBody = local.CreateBody(BodyDef{});
        const ColliderId other = local.AddBox(otherBody, 0.5f, 0.5f, 0.0f, 0.0f, false);
        const BodyId triggerBody = local.CreateBody(BodyDef{.type = BodyType::Kinematic});
        const ColliderId trigger = local.AddBox(triggerBody, 0.5f, 0.5f, 0.0f, 0.0f, true);
        local.SetUserData(other, 1);
        local.SetUserData(trigger, 2);
        local.Step(kStep);
        // An assertion rather than an expectation: without a contact to begin with, the Exit
        // checked below could not come.
        ASSERT_EQ(local.TriggerEvents().size(), 2u);  // Enter and Stay

        switch (removal) {
            case Removal::OtherBody:
                // Destroying a body takes its collider along, so this path has to end the contact
                // just as removing the collider does.
                local.DestroyBody(otherBody);
                EXPECT_FALSE(local.IsValid(otherBody));
                break;
            case Removal::TriggerBody:
                local.DestroyBody(triggerBody);
                EXPECT_FALSE(local.IsValid(triggerBody));
                break;
            case Removal::OtherCollider:
                local.RemoveCollider(other);
                break;
            case Removal::TriggerCollider:
                local.RemoveCollider(trigger);
                break;
        }
        local.Step(kStep);
        ASSERT_EQ(local.TriggerEvents().size(), 1u);
        const TriggerEvent& exit = local.TriggerEvents().front();
        EXPECT_EQ(exit.kind, Kind::Exit);
        EXPECT_EQ(exit.trigger, trigger);
        EXPECT_EQ(exit.other, other);
        // The user data of a removed collider can no longer be looked up through its handle, so
        // the event has to carry both values itself.
        EXPECT_EQ(exit.triggerUserData, 2u);
        EXPECT_EQ(exit.otherUserData, 1u);
        EXPECT_NE(local.IsValid(exit.trigger), local.IsValid(exit.other));  // exactly one side is gone
        local.Step(kStep);
        EXPECT_TRUE(local.TriggerEvents().empty());
    }
}

// Handles must tell apart two owners of the same slot, so the index alone does not decide
// validity.
TEST_F(PhysicsWorldTest, ReusedSlotDoesNotAnswerToAnOldHandle) {
    const BodyId old = Body(BodyType::Dynamic, 0.0f, 0.0f, 0.0f, 11);
    const ColliderId oldCollider = world.AddBox(old, 0.5f, 0.5f, 0.0f, 0.0f, true);
    world.DestroyBody(old);
    EXPECT_FALSE(world.IsValid(old));
    EXPECT_FALSE(world.IsValid(oldCollider));
    // Default-made handles are invalid, so they can stand for no body or no collider.
    EXPECT_FALSE(world.IsValid(BodyId{}));
    EXPECT_FALSE(world.IsValid(ColliderId{}));

    const BodyId fresh = Body(BodyType::Dynamic, 5.0f, 5.0f, 0.0f, 22);
    const ColliderId freshCollider = world.AddCircle(fresh, 0.5f, 0.0f, 0.0f, false);
    // Confirms that the slots really were reused. If they were not, the old handles would fail for
    // a simpler reason and the checks below would prove little.
    ASSERT_EQ(fresh.index, old.index);
    ASSERT_EQ(freshCollider.index, oldCollider.index);
    EXPECT_FALSE(world.IsValid(old));
    EXPECT_FALSE(world.IsValid(oldCollider));
    // A lookup through an old handle gives the default handle, not the body that now holds the
    // slot.
    EXPECT_EQ(world.BodyOf(oldCollider), BodyId{});

    // Nothing done through the old handles reaches the new body.
    world.SetTransform(old, 0.0f, 0.0f, 0.0f);
    world.SetUserData(old, 33);
    world.RemoveCollider(oldCollider);
    world.DestroyBody(old);
    EXPECT_TRUE(world.IsValid(fresh));
    EXPECT_TRUE(world.IsValid(freshCollider));
    EXPECT_EQ(world.GetPosition(fresh).x, 5.0f);
    EXPECT_EQ(world.GetUserData(fresh), 22u);
    // Reading through an old handle gives 0, neither the 11 from before, the 33 just written, nor
    // the new body's 22.
    EXPECT_EQ(world.GetUserData(old), 0u);
    EXPECT_EQ(world.BodyOf(freshCollider), fresh);
    EXPECT_EQ(world.BodyCount(), 1u);
}

TEST_F(PhysicsWorldTest, OffsetsPlaceShapesInTheBodyFrame) {
    struct Case {
        ColliderShape shape;
        float offsetX;
        float offsetY;
        float angle;
        PhysicsBounds expected;
    };
    // The offset turns with the body, counterclockwise. A box offset (1, 0) becomes (0, 1), which
    // puts its centre at (10, 1); its half sizes swap to 0.25 x 0.5, giving 9.75 to 10.25 across
    // and 0.5 to 1.5 up. A circle offset (0, 2) becomes (-2, 0), so its centre is at (8, 0).
    constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
    // Body at (10, 0); box half size 0.5 x 0.25, circle radius 0.5.
    const Case cases[] = {
        {ColliderShape::Box, 1.0f, 2.0f, 0.0f, {{10.5f, 1.75f}, {11.5f, 2.25f}}},
        {ColliderShape::Box, 1.0f, 0.0f, kQuarterTurn, {{9.75f, 0.5f}, {10.25f, 1.5f}}},
        {ColliderShape::Circle, -1.0f, 0.0f, 0.0f, {{8.5f, -0.5f}, {9.5f, 0.5f}}},
        {ColliderShape::Circle, 0.0f, 2.0f, kQuarterTurn, {{7.5f, -0.5f}, {8.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.shape) << " " << c.offsetX << "," << c.offsetY);
        PhysicsWorld local(0.0f, 0.0f);
        const BodyId body = local.CreateBody(BodyDef{.type = BodyType::Static, .x = 10.0f, .angle = c.angle});
        const ColliderId collider = c.shape == ColliderShape::Box
                                        ? local.AddBox(body, 0.5f, 0.25f, c.offsetX, c.offsetY, true)
                                        : local.AddCircle(body, 0.5f, c.offsetX, c.offsetY, true);
        const PhysicsBounds b = local.GetWorldBounds(collider);
        // The tolerance is needed because the float quarter turn is not exact, which leaves tiny
        // remainders in the turned offsets.
        EXPECT_NEAR(b.min.x, c.expected.min.x, 1e-5f);
        EXPECT_NEAR(b.min.y, c.expected.min.y, 1e-5f);
        EXPECT_NEAR(b.max.x, c.expected.max.x, 1e-5f);
        EXPECT_NEAR(b.max.y, c.expected.max.y, 1e-5f);

        // A small probe touches the trigger at its shape's centre, not at the body's origin.
        const PhysicsVec2 centre{(b.min.x + b.max.x) / 2.0f, (b.min.y + b.max.y) / 2.0f};
        // The probe starts at the trigger body's origin, which lies outside the shape in each
        // case. It is dynamic by default, as it must be to meet a static trigger.
        const BodyId probe = local.CreateBody(BodyDef{.x = 10.0f, .gravityScale = 0.0f});
        local.AddCircle(probe, 0.05f, 0.0f, 0.0f, false);
        local.Step(kStep);
        EXPECT_TRUE(local.TriggerEvents().empty());
        local.SetTransform(probe, centre.x, centre.y, 0.0f);
        local.Step(kStep);
        EXPECT_FALSE(local.TriggerEvents().empty());
    }
}

TEST_F(PhysicsWorldTest, ResizingKeepsTheIdAndALastingContact) {
    const ColliderId player = BoxBody(BodyType::Dynamic, 0.0f, 0.0f, false);
    // The gaps start at 1.0 on both sides: the player spans -0.5 to 0.5, this box begins at 1.5
    // and the circle ends at -1.5.
    const ColliderId box = world.AddBox(Body(BodyType::Static, 2.0f, 0.0f), 0.5f, 0.5f, 0.0f, 0.0f, true);
    const ColliderId circle = world.AddCircle(Body(BodyType::Static, -2.0f, 0.0f), 0.5f, 0.0f, 0.0f, true);
    world.Step(kStep);
    EXPECT_TRUE(KindsOf(player).empty());

    // A half width of 1.6 moves the box's left edge to 0.4, and the circle's new radius moves its
    // right edge to -0.4. Each then overlaps the player by 0.1.
    ASSERT_TRUE(world.SetBox(box, 1.6f, 0.5f, 0.0f, 0.0f));
    ASSERT_TRUE(world.SetCircleRadius(circle, 1.6f));
    world.Step(kStep);
    // Asked per trigger, since the player's own list would mix the events of both.
    EXPECT_EQ(KindsOf(box), (Kinds{Kind::Enter, Kind::Stay}));
    EXPECT_EQ(KindsOf(circle), (Kinds{Kind::Enter, Kind::Stay}));

    // Still overlapping after the change: the contact goes on.
    ASSERT_TRUE(world.SetBox(box, 1.8f, 1.0f, -0.1f, 0.0f));
    world.Step(kStep);
    EXPECT_EQ(KindsOf(box), (Kinds{Kind::Stay}));

    // The centre moves to -3 and the right edge to -2.5, clear of the player.
    ASSERT_TRUE(world.SetCircle(circle, 0.5f, -1.0f, 0.0f));
    world.Step(kStep);
    EXPECT_EQ(KindsOf(circle), (Kinds{Kind::Exit}));

    // Each setter refuses a collider of the other shape by returning false, and the collider stays
    // valid.
    EXPECT_FALSE(world.SetCircleRadius(box, 1.0f));
    EXPECT_FALSE(world.SetBox(circle, 1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(world.IsValid(box));
    EXPECT_TRUE(world.IsValid(circle));
}

TEST_F(PhysicsWorldTest, ZeroOrNegativeSizesAreClampedToATinyShape) {
    const BodyId body = Body(BodyType::Dynamic, 0.0f, 0.0f);
    ColliderId box{};
    ColliderId circle{};
    // In a debug build the statement runs in a child process that must die with a message
    // containing "positive", so the variable here keeps its default. With NDEBUG it runs in this
    // process and sets the variable, which is why the checks on the result are compiled only then.
    EXPECT_DEBUG_DEATH(box = world.AddBox(body, 0.0f, -1.0f, 0.0f, 0.0f, false), "positive");
    EXPECT_DEBUG_DEATH(circle = world.AddCircle(body, -0.5f, 0.0f, 0.0f, true), "positive");
    (void)box;
    (void)circle;
#ifdef NDEBUG
    const PhysicsBounds b = world.GetWorldBounds(box);
    EXPECT_FLOAT_EQ(b.max.x - b.min.x, 2.0f * PhysicsWorld::kMinExtent);
    EXPECT_FLOAT_EQ(b.max.y - b.min.y, 2.0f * PhysicsWorld::kMinExtent);
    // The circle sits at the body's origin, so its right edge equals its radius.
    EXPECT_FLOAT_EQ(world.GetWorldBounds(circle).max.x, PhysicsWorld::kMinExtent);
    // Stepping makes sure that the simulation copes with shapes this small, not just that they can
    // be created.
    Steps(3);
    EXPECT_TRUE(world.IsValid(circle));
#endif
}

}  // namespace
}  // namespace engine

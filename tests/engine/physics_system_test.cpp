#include "engine/physics_system.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/collider_2d.h"
#include "engine/rigidbody_2d.h"
#include "engine_fixture.h"

using engine::Behaviour;
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::RigidbodyConstraints;
using engine::Vec2;
using engine::Vec3;

namespace {

// The run's objects live under a root of this scale: one unit there is one pixel.
constexpr float kPixel = 0.0052083f;
constexpr float kStep = 0.02f;

// Counts the trigger calls it receives and names the other collider's object of each.
class TriggerLog : public Behaviour {
public:
    int enters = 0;
    int stays = 0;
    std::vector<std::string> others;

protected:
    void OnTriggerEnter(Collider2D& other) override {
        ++enters;
        others.push_back(other.gameObject().name());
    }
    void OnTriggerStay(Collider2D&) override { ++stays; }
};

// Writes its trigger calls into a log that outlives the object.
class TriggerNotes : public Behaviour {
public:
    TriggerNotes(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}

protected:
    void OnTriggerEnter(Collider2D& other) override {
        log_->push_back(tag_ + ":enter:" + other.gameObject().name());
    }
    void OnTriggerStay(Collider2D& other) override {
        log_->push_back(tag_ + ":stay:" + other.gameObject().name());
    }

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

// Destroys whatever it starts touching.
class Destroyer : public Behaviour {
protected:
    void OnTriggerEnter(Collider2D& other) override { engine().Destroy(&other.gameObject()); }
};

class PhysicsSystemTest : public EngineFixture {
protected:
    GameObject* root = nullptr;

    void SetUp() override {
        root = engine.CreateObject("root");
        root->SetLocalScale({kPixel, kPixel, 1});
    }

    // One frame of exactly one fixed step per call.
    void FixedSteps(int n) {
        for (int i = 0; i < n; ++i) Step(kStep);
    }

    GameObject* Object(const char* name, Vec2 pixels, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent ? parent : root);
        o->SetLocalPosition({pixels.x, pixels.y, 0});
        return o;
    }
    static BoxCollider2D* Box(GameObject* o, Vec2 size, bool trigger) {
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return box;
    }
    static CircleCollider2D* Circle(GameObject* o, float radius, bool trigger) {
        auto* circle = o->AddComponent<CircleCollider2D>();
        circle->SetRadius(radius);
        circle->SetTrigger(trigger);
        return circle;
    }
    static Rigidbody2D* Body(GameObject* o, RigidbodyConstraints constraints, float gravityScale = 1) {
        auto* body = o->AddComponent<Rigidbody2D>();
        body->SetConstraints(constraints);
        body->SetGravityScale(gravityScale);
        return body;
    }
};

TEST_F(PhysicsSystemTest, BodyUnderAScaledParentFallsAndItsObjectFollows) {
    GameObject* ball = Object("ball", {100, 400});
    ball->SetLocalPosition({100, 400, 3});
    Rigidbody2D* body = Body(ball, RigidbodyConstraints::None);
    Circle(ball, 20, false);

    FixedSteps(10);

    // Semi-implicit Euler: v_i = g * dt * i, y moves by v_i * dt on step i.
    EXPECT_NEAR(body->velocity().y, -9.81f * kStep * 10, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-6f);
    const float fallen = 9.81f * kStep * kStep * 55;
    EXPECT_NEAR(ball->WorldPosition().y, 400 * kPixel - fallen, 1e-4f);
    EXPECT_NEAR(ball->WorldPosition().x, 100 * kPixel, 1e-5f);
    EXPECT_NEAR(ball->localPosition().y * kPixel, ball->WorldPosition().y, 1e-5f);
    EXPECT_NEAR(ball->localPosition().x, 100.0f, 1e-3f);
    EXPECT_EQ(ball->localPosition().z, 3.0f);
}

TEST_F(PhysicsSystemTest, VelocityGravityScaleAndConstraintsReachTheBody) {
    GameObject* ball = Object("ball", {0, 0});
    Rigidbody2D* body = Body(ball, RigidbodyConstraints::None, 0);
    body->SetVelocity({1, 0});
    FixedSteps(5);
    EXPECT_NEAR(ball->WorldPosition().x, 5 * kStep, 1e-5f);
    EXPECT_NEAR(ball->WorldPosition().y, 0.0f, 1e-6f);

    body->SetConstraints(RigidbodyConstraints::FreezeAll);
    body->SetVelocity({3, 3});  // discarded while frozen
    const Vec2 frozenAt = ball->WorldPosition();
    FixedSteps(5);
    EXPECT_EQ(ball->WorldPosition(), frozenAt);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));

    // A velocity set while the body is disabled is given to the body made at the next enable.
    body->SetConstraints(RigidbodyConstraints::None);
    body->SetEnabled(false);
    body->SetVelocity({0, 2});
    EXPECT_EQ(body->velocity(), (Vec2{0, 2}));
    body->SetEnabled(true);
    FixedSteps(5);
    EXPECT_NEAR(ball->WorldPosition().y - frozenAt.y, 5 * kStep * 2, 1e-5f);
}

TEST_F(PhysicsSystemTest, FrozenBodyReportsEnterOnceAndStayEveryStepFromATriggerMovedOntoIt) {
    GameObject* player = Object("player", {0, 0});
    Body(player, RigidbodyConstraints::FreezeAll);
    Box(player, {50, 120}, false);
    auto* playerLog = player->AddComponent<TriggerLog>();
    GameObject* spike = Object("spike", {1000, 0});
    Box(spike, {50, 50}, true);
    auto* spikeLog = spike->AddComponent<TriggerLog>();

    FixedSteps(2);
    EXPECT_EQ(playerLog->enters + playerLog->stays, 0);

    const Vec2 playerAt = player->WorldPosition();
    spike->SetLocalPosition({0, 10, 0});
    FixedSteps(5);

    EXPECT_EQ(player->WorldPosition(), playerAt);
    for (const TriggerLog* side : {playerLog, spikeLog}) {
        EXPECT_EQ(side->enters, 1);
        EXPECT_EQ(side->stays, 5);
    }
    EXPECT_EQ(playerLog->others, std::vector<std::string>{"spike"});
    EXPECT_EQ(spikeLog->others, std::vector<std::string>{"player"});
}

TEST_F(PhysicsSystemTest, TriggerCallsReachEveryEnabledBehaviourOnBothSidesAndTheBodyObject) {
    GameObject* player = Object("player", {0, 0});
    Body(player, RigidbodyConstraints::FreezeAll);
    auto* playerLog = player->AddComponent<TriggerLog>();
    GameObject* feet = Object("feet", {0, -40}, player);
    Box(feet, {40, 20}, false);
    auto* feetLog = feet->AddComponent<TriggerLog>();
    GameObject* coin = Object("coin", {0, -40});
    Circle(coin, 30, true);
    auto* coinLog = coin->AddComponent<TriggerLog>();
    auto* coinLogOff = coin->AddComponent<TriggerLog>();
    coinLogOff->SetEnabled(false);

    FixedSteps(3);

    EXPECT_EQ(coinLog->others, std::vector<std::string>{"feet"});
    EXPECT_EQ(feetLog->others, std::vector<std::string>{"coin"});
    EXPECT_EQ(playerLog->others, std::vector<std::string>{"coin"});
    for (const TriggerLog* side : {coinLog, feetLog, playerLog}) EXPECT_EQ(side->stays, 3);
    EXPECT_EQ(coinLogOff->enters + coinLogOff->stays, 0);
}

TEST_F(PhysicsSystemTest, DestroyedObjectMidContactGetsAndCausesNoCalls) {
    GameObject* player = Object("player", {0, 0});
    Body(player, RigidbodyConstraints::FreezeAll);
    Box(player, {50, 120}, false);
    auto* playerLog = player->AddComponent<TriggerLog>();
    GameObject* spike = Object("spike", {0, 0});
    Box(spike, {50, 50}, true);

    FixedSteps(2);
    ASSERT_EQ(playerLog->stays, 2);
    engine.Destroy(spike);  // goes at the end of the next frame, whose physics runs first
    FixedSteps(3);
    EXPECT_EQ(playerLog->stays, 2);
    EXPECT_EQ(engine.physics().colliderCount(), 1u);

    // Destroyed from a trigger call: the later fixed steps of the same frame report nothing.
    GameObject* coin = Object("coin", {0, 0});
    Circle(coin, 30, true);
    player->AddComponent<Destroyer>();
    coin->AddComponent<TriggerNotes>(&log, "coin");
    Step(3 * kStep);
    // The coin's side is called first, then the player's, whose destroyer ends the contact.
    EXPECT_EQ(log, std::vector<std::string>{"coin:enter:player"});
    EXPECT_EQ(playerLog->enters, 2);
    EXPECT_EQ(playerLog->stays, 2);
    FixedSteps(2);
    EXPECT_EQ(playerLog->stays, 2);
}

TEST_F(PhysicsSystemTest, DeactivatedObjectStopsTouchingAndEntersAgainWhenActive) {
    GameObject* player = Object("player", {0, 0});
    Body(player, RigidbodyConstraints::FreezeAll);
    Box(player, {50, 120}, false);
    auto* playerLog = player->AddComponent<TriggerLog>();
    GameObject* spike = Object("spike", {0, 0});
    Box(spike, {50, 50}, true);

    FixedSteps(2);
    spike->SetActive(false);
    FixedSteps(3);
    EXPECT_EQ(playerLog->enters, 1);
    EXPECT_EQ(playerLog->stays, 2);

    spike->SetActive(true);
    FixedSteps(2);
    EXPECT_EQ(playerLog->enters, 2);
    EXPECT_EQ(playerLog->stays, 4);

    // The same for the body's side.
    player->SetActive(false);
    FixedSteps(2);
    EXPECT_EQ(playerLog->stays, 4);
    EXPECT_EQ(engine.physics().bodyCount(), 0u);
}

TEST_F(PhysicsSystemTest, CodeMovingABodysObjectTeleportsTheBody) {
    GameObject* player = Object("player", {0, 0});
    Body(player, RigidbodyConstraints::None);
    Box(player, {50, 120}, false);
    auto* playerLog = player->AddComponent<TriggerLog>();
    GameObject* goal = Object("goal", {600, 2000});
    Box(goal, {50, 50}, true);

    FixedSteps(3);
    player->SetLocalPosition({600, 2000, 0});
    FixedSteps(1);

    EXPECT_EQ(playerLog->others, std::vector<std::string>{"goal"});
    EXPECT_NEAR(player->localPosition().x, 600.0f, 1e-2f);
    // It goes on falling from the new place, with the velocity it had.
    const float v = -9.81f * kStep * 4;
    EXPECT_NEAR(player->WorldPosition().y, 2000 * kPixel + v * kStep, 1e-4f);

    // Moving the parent moves the body too.
    root->SetLocalPosition({1, 0, 0});
    FixedSteps(1);
    EXPECT_NEAR(player->WorldPosition().x, 1 + 600 * kPixel, 1e-4f);
}

TEST_F(PhysicsSystemTest, NothingStepsAtTimeScaleZero) {
    engine.SetTimeScale(0);
    GameObject* player = Object("player", {0, 0});
    Body(player, RigidbodyConstraints::None);
    Box(player, {50, 120}, false);
    auto* playerLog = player->AddComponent<TriggerLog>();
    GameObject* spike = Object("spike", {0, 0});
    Box(spike, {50, 50}, true);

    FixedSteps(10);
    EXPECT_EQ(player->WorldPosition(), (Vec2{0, 0}));
    EXPECT_EQ(playerLog->enters + playerLog->stays, 0);

    engine.SetTimeScale(1);
    FixedSteps(1);
    EXPECT_EQ(playerLog->enters, 1);
    EXPECT_LT(player->WorldPosition().y, 0.0f);
}

TEST_F(PhysicsSystemTest, ColliderSizesAreInTheirObjectsUnits) {
    // A 50 x 120 pixel box and a circle of radius 45 pixels, both under the scaled root. The cases
    // keep 4 pixels or more from the edge: Box2D gives boxes a skin of 0.01 world units (~2 px).
    struct Case {
        const char* name;
        Vec2 circleAt;  // pixels, from the box object
        Vec3 boxScale;
        Vec2 boxOffset;
        bool touching;
    };
    const Case cases[] = {
        {"beside, gap 41", {66, 0}, {1, 1, 1}, {0, 0}, true},
        {"beside, gap 49", {74, 0}, {1, 1, 1}, {0, 0}, false},
        {"above, gap 41", {0, 101}, {1, 1, 1}, {0, 0}, true},
        {"above, gap 49", {0, 109}, {1, 1, 1}, {0, 0}, false},
        {"at the corner, 39.6", {53, 88}, {1, 1, 1}, {0, 0}, true},
        {"at the corner, 49.5", {60, 95}, {1, 1, 1}, {0, 0}, false},
        {"far above", {0, 160}, {1, 1, 1}, {0, 0}, false},
        {"far above, box offset up", {0, 160}, {1, 1, 1}, {0, 60}, true},
        {"far beside", {90, 0}, {1, 1, 1}, {0, 0}, false},
        {"far beside, box scaled 2", {90, 0}, {2, 2, 1}, {0, 0}, true},
        {"beside, box scaled 0.5 wide", {66, 0}, {0.5f, 1, 1}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = Object("box", {300, 300});
        box->SetLocalScale(c.boxScale);
        Box(box, {50, 120}, true)->SetOffset(c.boxOffset);
        auto* boxLog = box->AddComponent<TriggerLog>();
        GameObject* ball = Object("ball", {300 + c.circleAt.x, 300 + c.circleAt.y});
        Body(ball, RigidbodyConstraints::FreezeAll);
        Circle(ball, 45, false);

        FixedSteps(1);
        EXPECT_EQ(boxLog->enters == 1, c.touching);

        engine.Destroy(box);
        engine.Destroy(ball);
        FixedSteps(1);
    }
}

TEST_F(PhysicsSystemTest, SizeScaleAndTriggerChangesReachTheWorld) {
    GameObject* box = Object("box", {0, 0});
    BoxCollider2D* collider = Box(box, {50, 120}, true);
    auto* boxLog = box->AddComponent<TriggerLog>();
    GameObject* ball = Object("ball", {74, 0});
    Body(ball, RigidbodyConstraints::FreezeAll);
    Circle(ball, 45, false);

    struct Change {
        const char* name;
        Vec2 size;
        Vec3 scale;
        bool trigger;
        bool touching;
    };
    const Change changes[] = {
        {"apart", {50, 120}, {1, 1, 1}, true, false},
        {"wider box", {70, 120}, {1, 1, 1}, true, true},
        {"narrow again", {50, 120}, {1, 1, 1}, true, false},
        {"object scaled wider", {50, 120}, {1.5f, 1, 1}, true, true},
        {"no longer a trigger", {50, 120}, {1.5f, 1, 1}, false, false},
        {"a trigger again", {50, 120}, {1.5f, 1, 1}, true, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        collider->SetSize(c.size);
        box->SetLocalScale(c.scale);
        collider->SetTrigger(c.trigger);
        const int before = boxLog->stays;
        FixedSteps(1);
        EXPECT_EQ(boxLog->stays - before, c.touching ? 1 : 0);
    }
}

TEST_F(PhysicsSystemTest, ATurningCircleTriggerIsWhereItsObjectAndOffsetPutIt) {
    // A circle of 20 px about its object's origin turns without moving; set off from it, it turns
    // round the origin. The ball (10 px) sits 60 px to the right.
    GameObject* blade = Object("blade", {0, 0});
    CircleCollider2D* circle = Circle(blade, 20, true);
    auto* bladeLog = blade->AddComponent<TriggerLog>();
    GameObject* ball = Object("ball", {60, 0});
    Body(ball, RigidbodyConstraints::FreezeAll);
    Circle(ball, 10, false);

    struct Turn {
        const char* name;
        float degrees;
        Vec2 offset;
        Vec2 at;
        bool touching;
    };
    const Turn turns[] = {
        {"at the origin", 0, {0, 0}, {0, 0}, false},
        {"turned", 90, {0, 0}, {0, 0}, false},
        {"set off after turning: above", 90, {60, 0}, {0, 0}, false},
        {"turned back: on the ball", 0, {60, 0}, {0, 0}, true},
        {"no offset, turned on", 123, {0, 0}, {0, 0}, false},
        {"set off again: a half turn from the ball", 180, {60, 0}, {0, 0}, false},
        {"a whole turn", 360, {60, 0}, {0, 0}, true},
        {"no offset, turning as it moves onto the ball", 45, {0, 0}, {40, 0}, true},
        {"turning on the ball", 400, {0, 0}, {40, 0}, true},
        {"moved off", 410, {0, 0}, {0, 0}, false},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        blade->SetLocalRotation(t.degrees);
        blade->SetLocalPosition({t.at.x, t.at.y, 0});
        circle->SetOffset(t.offset);
        const int before = bladeLog->stays;
        FixedSteps(1);
        EXPECT_EQ(bladeLog->stays - before, t.touching ? 1 : 0);
    }
}

TEST_F(PhysicsSystemTest, ColliderMovesOntoARigidbodyAddedLaterAndOffWhenItIsDisabled) {
    // Kinematic bodies never meet each other, so the trigger reports the box only while the box
    // is a fixture of the dynamic body.
    GameObject* player = Object("player", {0, 0});
    Box(player, {50, 120}, false);
    auto* playerLog = player->AddComponent<TriggerLog>();
    GameObject* spike = Object("spike", {0, 0});
    Box(spike, {50, 50}, true);
    FixedSteps(1);
    EXPECT_EQ(playerLog->stays, 0);

    Rigidbody2D* body = Body(player, RigidbodyConstraints::FreezeAll);
    FixedSteps(2);
    EXPECT_EQ(playerLog->enters, 1);
    EXPECT_EQ(playerLog->stays, 2);

    body->SetEnabled(false);
    FixedSteps(2);
    EXPECT_EQ(playerLog->stays, 2);

    // The body made again starts where the object is now, away from the spike.
    player->SetLocalPosition({500, 0, 0});
    body->SetEnabled(true);
    FixedSteps(1);
    EXPECT_EQ(player->WorldPosition(), (Vec2{500 * kPixel, 0}));
    EXPECT_EQ(playerLog->stays, 2);
}

// A body that wanders among traps on their own bodies, some circles far off their centre, some
// long turning boxes, each on its own path in and out of the body's reach; one trap jumps onto the body and
// away. Returns every trigger call, step by step, each step's calls sorted (parking may report pairs that
// begin together in another order); `mostParked` gets the most traps parked at once.
std::vector<std::string> TouchesOfWanderingTraps(bool parking, std::size_t& mostParked) {
    std::vector<std::string> log;
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine.physics().SetParking(parking);
    GameObject* root = engine.CreateObject("root");
    root->SetLocalScale({kPixel, kPixel, 1});
    GameObject* player = engine.CreateObject("player", root);
    auto* body = player->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    player->AddComponent<BoxCollider2D>()->SetSize({50, 120});
    std::vector<GameObject*> traps;
    for (int i = 0; i < 14; ++i) {
        GameObject* trap = engine.CreateObject("trap" + std::to_string(i), root);
        if (i % 2 == 0) {
            auto* circle = trap->AddComponent<CircleCollider2D>();
            circle->SetRadius(15.0f + static_cast<float>(i));
            circle->SetOffset({i % 4 == 0 ? 200.0f : 0.0f, 0});
            circle->SetTrigger(true);
        } else {
            auto* box = trap->AddComponent<BoxCollider2D>();
            box->SetSize({16, 400});
            box->SetTrigger(true);
        }
        trap->AddComponent<TriggerNotes>(&log, trap->name());
        traps.push_back(trap);
    }
    mostParked = 0;
    for (int step = 0; step < 400; ++step) {
        if (step % 50 == 0)
            body->SetVelocity({step % 100 == 0 ? 1.5f : -1.5f, step % 150 == 0 ? 0.8f : -0.6f});
        const float t = static_cast<float>(step);
        for (std::size_t i = 0; i < traps.size(); ++i) {
            const float k = static_cast<float>(i);
            const Vec2 centre{-650 + 100 * k, 250.0f * static_cast<float>(static_cast<int>(i % 3) - 1)};
            traps[i]->SetLocalPosition({centre.x + 700 * std::sin(0.03f * t * (1 + k / 4) + k),
                                        centre.y + 220 * std::cos(0.05f * t + k), 0});
            traps[i]->SetLocalRotation(7 * t * (i % 2 == 1 ? 1.0f : 0.0f));
        }
        if (step == 120 || step == 121) {
            const Vec2 at = player->WorldPosition();
            // Its circle, 200 pixels off its centre, sits on the body.
            traps[0]->SetLocalPosition({at.x / kPixel - 200, at.y / kPixel, 0});
        }
        const std::size_t mark = log.size();
        clock.Advance(kStep);
        engine.RunFrame();
        std::sort(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end());
        log.push_back("--");
        mostParked = std::max(mostParked, engine.physics().parkedCount());
        // A parked trap leaves no body in the world.
        if (engine.physics().worldBodyCount() + engine.physics().parkedCount() != traps.size() + 1)
            log.push_back("a parked trap's body is in the world");
    }
    return log;
}

TEST(PhysicsParking, TrapsFarFromEveryBodyAreParkedAndEveryTouchIsReportedAsWithoutParking) {
    std::size_t parkedWith = 0, parkedWithout = 0;
    const std::vector<std::string> parked = TouchesOfWanderingTraps(true, parkedWith);
    const std::vector<std::string> unparked = TouchesOfWanderingTraps(false, parkedWithout);
    EXPECT_EQ(parked, unparked);
    EXPECT_EQ(parkedWithout, 0u);
    EXPECT_GE(parkedWith, 8u);
    // The scene is not idle: traps come and go, and the one that jumps onto the body is seen.
    EXPECT_GE(std::count_if(parked.begin(), parked.end(),
                            [](const std::string& e) { return e.find(":enter:") != std::string::npos; }),
              20);
    EXPECT_NE(std::find(parked.begin(), parked.end(), "trap0:enter:player"), parked.end());
}

TEST_F(PhysicsSystemTest, ASolidColliderAFastBodyCouldReachInOneStepIsNotParked) {
    // The ball falls nearly 2 units (over 300 pixels) a step: the ledge is within one step's reach
    // long before the ball's own size would bring it near, and it must be in the world to stop it.
    GameObject* ball = Object("ball", {0, 0});
    Rigidbody2D* body = Body(ball, RigidbodyConstraints::None);
    Circle(ball, 10, false);
    body->SetVelocity({0, -90});
    GameObject* ledge = Object("ledge", {0, -1500});
    Box(ledge, {400, 4}, false);

    FixedSteps(30);

    EXPECT_GT(ball->WorldPosition().y, -1500 * kPixel);
    EXPECT_LT(ball->WorldPosition().y, -1470 * kPixel);
}

TEST_F(PhysicsSystemTest, AParkedColliderThatGrowsOntoABodyWithoutMovingComesBack) {
    GameObject* ball = Object("ball", {0, 0});
    Body(ball, RigidbodyConstraints::FreezeAll);
    Circle(ball, 40, false);
    GameObject* trap = Object("trap", {0, 600});
    CircleCollider2D* reach = Circle(trap, 20, true);
    auto* trapLog = trap->AddComponent<TriggerLog>();
    FixedSteps(2);
    ASSERT_EQ(engine.physics().parkedCount(), 1u);
    reach->SetRadius(580);  // its object stays where it was
    FixedSteps(1);
    EXPECT_EQ(engine.physics().parkedCount(), 0u);
    EXPECT_EQ(trapLog->enters, 1);
}

// A parked collider whose object only moves keeps the extents and turned offset it had: turning an
// ancestor, which leaves the object itself alone, must turn them too.
TEST_F(PhysicsSystemTest, AParkedArmTurnedByItsParentAndThenCarriedOntoABodyComesBack) {
    GameObject* ball = Object("ball", {0, 0});
    Body(ball, RigidbodyConstraints::FreezeAll);
    Circle(ball, 40, false);
    GameObject* pivot = Object("pivot", {0, 600});
    GameObject* arm = Object("arm", {0, 0}, pivot);
    Box(arm, {20, 1200}, true)->SetOffset({0, 600});  // straight up from the pivot
    auto* armLog = arm->AddComponent<TriggerLog>();
    FixedSteps(2);
    ASSERT_EQ(engine.physics().parkedCount(), 1u);
    pivot->SetLocalRotation(90);  // the arm now lies along the pivot's row, to its left
    FixedSteps(1);
    EXPECT_EQ(engine.physics().parkedCount(), 1u);
    pivot->SetLocalPosition({700, 0, 0});  // a move only: the lying arm crosses the ball
    FixedSteps(1);
    EXPECT_EQ(engine.physics().parkedCount(), 0u);
    EXPECT_EQ(armLog->enters, 1);
}

TEST_F(PhysicsSystemTest, WithMoreRigidbodyCollidersThanZonesNothingIsParked) {
    // The last body's zone would be the one left out: a trap next to it only is kept in the world.
    const std::size_t bodies = engine::PhysicsSystem::kParkingZones + 1;
    GameObject* last = nullptr;
    for (std::size_t i = 0; i < bodies; ++i) {
        last = Object("body", {0, 1000.0f * static_cast<float>(i)});
        Body(last, RigidbodyConstraints::FreezeAll);
        Box(last, {50, 50}, false);
    }
    GameObject* trap = Object("trap", {0, 1000.0f * static_cast<float>(bodies) + 500});
    Box(trap, {50, 50}, true);
    auto* trapLog = trap->AddComponent<TriggerLog>();
    FixedSteps(2);
    EXPECT_EQ(engine.physics().parkedCount(), 0u);

    trap->SetLocalPosition({0, last->localPosition().y, 0});
    FixedSteps(1);
    EXPECT_EQ(trapLog->enters, 1);
}

TEST_F(PhysicsSystemTest, GravityIsSettable) {
    engine.physics().SetGravity({0, 0});
    GameObject* ball = Object("ball", {0, 0});
    Body(ball, RigidbodyConstraints::None);
    FixedSteps(5);
    EXPECT_EQ(ball->WorldPosition(), (Vec2{0, 0}));

    engine.physics().SetGravity({2, 0});
    FixedSteps(1);
    EXPECT_NEAR(ball->WorldPosition().x, 2 * kStep * kStep, 1e-6f);
}

}  // namespace

/*
 * Drives an engine frame by frame on a fake clock and checks what a frame promises: the order of
 * lifecycle calls and task wakes, when activation, destruction and scene loads take effect, which
 * atlases stay kept, how time is scaled and how placements combine. Small behaviours append to a
 * shared log, which is compared as a whole, so that order and absence are tested together. Several
 * tests step first to get past the start calls, then clear the log and step again. Scene loads are
 * requested first and finish in the following step.
 */
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/frame_input.h"
#include "engine/input.h"
#include "engine/ref.h"
#include "engine/render_system.h"
#include "engine_fixture.h"

using engine::Behaviour;
using engine::GameObject;
using engine::Ref;
using engine::Task;

namespace {

// Writes every lifecycle call it receives into a shared log.
class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    // Borrowed, and still written to by OnDisable and OnDestroy, so it has to outlive the object.
    std::vector<std::string>* log_;
    std::string tag_;
    void Note(const char* what) { log_->push_back(tag_ + ":" + what); }

    // Notes after the wait, so starting the task writes nothing. The loop has no exit of its own;
    // something outside, such as deactivation, has to end it.
    Task NextFrameTask() {
        for (;;) {
            co_await engine::NextFrame{};
            Note("task");
        }
    }
    Task EndOfFrameTask() {
        for (;;) {
            // Resumes after the LateUpdate calls of the same frame, which is why its note comes
            // last in the expected logs.
            co_await engine::EndOfFrame{};
            Note("endOfFrame");
        }
    }

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

// Counts finished waits, with game time and real time kept apart so that one test can compare them
// under the same time scale.
class Waiter : public Behaviour {
public:
    int gameWakes = 0, realWakes = 0;
    Task GameWait(float s) {
        co_await engine::WaitSeconds{s};
        ++gameWakes;
    }
    Task RealWait(float s) {
        co_await engine::WaitRealtime{s};
        ++realWakes;
    }
    Task Forever() {
        for (;;) co_await engine::NextFrame{};
    }
};

// Turns other objects on and off from its own update, on the frame it is told to.
class Switcher : public Behaviour {
public:
    // Has to be set before the first step, because Update writes through it without a check.
    std::vector<std::string>* log = nullptr;
    GameObject* turnOn = nullptr;
    GameObject* turnOff = nullptr;
    bool due = false;

protected:
    // Logs before it acts, so its own line precedes the enable and disable lines that its calls
    // cause at once. Clearing due limits the switch to a single frame. Turning on before turning
    // off fixes the order of those two lines.
    void Update() override {
        log->push_back("switcher:update");
        if (!due) return;
        due = false;
        if (turnOn) turnOn->SetActive(true);
        if (turnOff) turnOff->SetActive(false);
    }
};

// Has a LateUpdate and no Update of its own.
class LateOnly : public Behaviour {
public:
    explicit LateOnly(std::vector<std::string>* log) : log_(log) {}

protected:
    // Tagged with the object's name, so one class can stand on several objects and still be told
    // apart in the log.
    void LateUpdate() override { log_->push_back(gameObject().name() + ":late"); }

private:
    std::vector<std::string>* log_;
};

// Has neither.
class Idle : public Behaviour {};

// Keeps the names of the atlases it was last asked to keep ("*" for all of them).
class AtlasKeeper : public engine::RenderSystem {
public:
    std::vector<std::string> kept;
    void Render() override {}
    const engine::SpriteFrame* FindSprite(std::string_view) const override { return nullptr; }
    engine::Vec2 DrawSize(const engine::SpriteFrame&) const override { return {}; }
    // Replaces the previous request instead of adding to it, so kept shows only the latest one.
    // With all set, the names give way to a single "*".
    void KeepAtlases(std::span<const std::string> names, bool all) override {
        kept.assign(names.begin(), names.end());
        if (all) kept = {"*"};
    }
    // A frame "<atlas>/<name>" comes from <atlas>.
    std::string AtlasOf(std::string_view sprite) const override {
        // "cat/hang" gives "cat", while a name with no slash, such as "made", gives an empty
        // string, meaning that it has no atlas.
        const std::size_t slash = sprite.find('/');
        return slash == std::string_view::npos ? std::string() : std::string(sprite.substr(0, slash));
    }
};

}  // namespace

using EngineFrame = EngineFixture;

TEST_F(EngineFrame, CallsLifecycleInFrameOrder) {
    GameObject* o = engine.CreateObject("a");
    auto* r = o->AddComponent<Recorder>(&log, "a");
    r->StartTask(r->NextFrameTask());
    r->StartTask(r->EndOfFrameTask());
    // Outside a Construction, create and enable run during AddComponent itself; start waits for
    // the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:update", "a:task", "a:late", "a:endOfFrame"}));
    log.clear();
    Step();
    // Start is missing the second time, and the rest of the order is unchanged. Both tasks wake
    // once per frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:task", "a:late", "a:endOfFrame"}));
}

TEST_F(EngineFrame, AnUpdateThatTurnsLaterObjectsOnOrOffTakesEffectInTheSameFrame) {
    // Most objects are idle most of the time; the frame still calls exactly those that are on
    // when their turn comes, however many idle ones there are and whoever switched them.
    auto* switcher = engine.CreateObject("switcher")->AddComponent<Switcher>();
    switcher->log = &log;
    std::vector<GameObject*> idle;
    for (int i = 0; i < 50; ++i) {
        idle.push_back(engine.CreateObject("idle"));
        idle.back()->AddComponent<Recorder>(&log, "idle");
    }
    GameObject* later = engine.CreateObject("later");
    later->AddComponent<Recorder>(&log, "later");
    GameObject* gone = engine.CreateObject("gone");
    gone->AddComponent<Recorder>(&log, "gone");
    Step();  // every one starts
    for (GameObject* o : idle) o->SetActive(false);
    later->SetActive(false);
    Step();
    Step();
    log.clear();

    switcher->turnOn = later;
    switcher->turnOff = gone;
    switcher->due = true;
    Step();
    // The switcher was created first, so the turns of later and gone are still ahead when it acts.
    // later gets its update in this very frame, and gone loses its own. There is no "later:start",
    // because later already started in the first step.
    EXPECT_EQ(log, (std::vector<std::string>{"switcher:update", "later:enable", "gone:disable",
                                             "later:update", "later:late"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"switcher:update", "later:update", "later:late"}));
}

TEST_F(EngineFrame, BehavioursWithNothingToDoInAWalkLeaveNoGapInTheOrderOfTheOthers) {
    // Update-only, late-only and idle behaviours side by side, some of them switched on from an
    // update in the middle of a frame: each walk calls exactly those with something to do, in
    // the order they were added.
    auto* switcher = engine.CreateObject("switcher")->AddComponent<Switcher>();
    switcher->log = &log;
    // Sits on the same object as the switcher, so a behaviour with nothing to do lies between two
    // that are called.
    switcher->gameObject().AddComponent<Idle>();
    GameObject* late = engine.CreateObject("late");
    late->AddComponent<Idle>();
    late->AddComponent<LateOnly>(&log);
    GameObject* both = engine.CreateObject("both");
    both->AddComponent<Recorder>(&log, "both");
    GameObject* later = engine.CreateObject("later");
    later->AddComponent<LateOnly>(&log);
    later->AddComponent<Idle>();
    Step();
    Step();
    log.clear();
    Step();
    // All updates come before any late update, and within each walk the order is that of creation:
    // switcher and both, then late, both and later.
    EXPECT_EQ(log, (std::vector<std::string>{"switcher:update", "both:update", "late:late", "both:late",
                                             "later:late"}));
    // Switched off here so that the switcher can bring it back in the middle of a frame.
    later->SetActive(false);
    Step();
    log.clear();

    switcher->turnOn = later;
    switcher->turnOff = late;
    switcher->due = true;
    Step();
    // The switch happens in the update walk, before the late walk begins. late is therefore
    // already skipped, and later is already called. LateOnly notes nothing when enabled or
    // disabled, so no such lines appear.
    EXPECT_EQ(log, (std::vector<std::string>{"switcher:update", "both:update", "both:late", "later:late"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"switcher:update", "both:update", "both:late", "later:late"}));
}

TEST_F(EngineFrame, ConstructionDefersCreateUntilTheTreeIsBuilt) {
    {
        // Holds back the create and enable calls while it lives; they are made when it goes at the
        // end of this block.
        engine::Engine::Construction c(engine);
        GameObject* root = engine.CreateObject("root");
        root->AddComponent<Recorder>(&log, "root");
        GameObject* child = engine.CreateObject("child", root);
        child->AddComponent<Recorder>(&log, "child");
        // Switched off before the held calls are due, so the child receives neither create nor
        // enable.
        child->SetActive(false);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"root:create", "root:enable"}));
}

TEST_F(EngineFrame, DeactivationEndsTasksAndReactivationAllowsNewOnes) {
    GameObject* parent = engine.CreateObject("p");
    GameObject* o = engine.CreateObject("a", parent);
    auto* r = o->AddComponent<Recorder>(&log, "a");
    auto task = r->StartTask(r->NextFrameTask());
    Step();
    // Only the parent is switched off, yet the child's task ends, because activity depends on the
    // whole chain of ancestors.
    parent->SetActive(false);
    EXPECT_FALSE(r->IsTaskRunning(task));
    EXPECT_FALSE(r->StartTask(r->NextFrameTask()));  // refused while inactive
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_TRUE(r->StartTask(r->NextFrameTask()));
    log.clear();
    Step();
    // A single "a:task" shows that only the new task runs; had the old one come back, there would
    // be two. Start is not repeated after reactivation either.
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:task", "a:late"}));
}

TEST_F(EngineFrame, DestroyTakesEffectAtEndOfFrameAndHandlesReadAbsent) {
    GameObject* o = engine.CreateObject("a");
    GameObject* child = engine.CreateObject("child", o);
    auto* r = o->AddComponent<Recorder>(&log, "a");
    // Handles are needed here because the raw pointers r and child dangle once the objects are
    // gone.
    Ref<Recorder> ref(r);
    Ref<GameObject> childRef(child);
    Step();
    // Destruction is only requested here. The step below still runs a frame, and at its end the
    // object goes together with its child.
    engine.Destroy(o);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(log.back(), "a:destroy");
    // A new object reusing the slot does not answer to the old handle.
    GameObject* fresh = engine.CreateObject("b");
    fresh->AddComponent<Recorder>(&log, "b");
    // The old handle must stay absent even if the new object takes over the same storage;
    // otherwise it would lead to a stranger.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(EngineFrame, SceneChangeDestroysSceneObjectsButKeepsSurvivors) {
    Ref<GameObject> inScene, survivor;
    // The builder runs within the step, not within LoadSceneAsync, so the two handles are empty
    // until the first step has passed.
    engine.scenes().Register("One", [&](engine::Engine& e) {
        inScene = e.CreateObject("local");
        survivor = e.CreateObject("persistent");
        e.DontDestroyOnLoad(survivor.Get());
    });
    engine.scenes().Register("Two", [](engine::Engine& e) { e.CreateObject("two"); });
    auto op = engine.scenes().LoadSceneAsync("One", engine::LoadSceneMode::Single);
    EXPECT_FALSE(op->isDone);
    Step();
    ASSERT_TRUE(op->isDone);
    EXPECT_TRUE(inScene);
    // A Single load replaces scene One, so "local" goes with it, while "persistent" was taken out
    // of the scene's fate by DontDestroyOnLoad.
    auto op2 = engine.scenes().LoadSceneAsync("Two", engine::LoadSceneMode::Single);
    Step();
    EXPECT_TRUE(op2->isDone);
    EXPECT_FALSE(inScene);
    EXPECT_TRUE(survivor);
    // A name that was never registered fails at once, without a step.
    EXPECT_TRUE(engine.scenes().LoadSceneAsync("Missing", engine::LoadSceneMode::Single)->failed);
}

TEST_F(EngineFrame, AdditiveLoadKeepsTheActiveScene) {
    engine.scenes().Register("Main", [](engine::Engine& e) { e.CreateObject("main"); });
    engine.scenes().Register("Extra", [](engine::Engine& e) { e.CreateObject("extra"); });
    engine.scenes().LoadSceneAsync("Main", engine::LoadSceneMode::Single);
    Step();
    // Read after the step, since the load finishes there and not in the call that asks for it.
    const auto mainId = engine.scenes().activeScene();
    engine.scenes().LoadSceneAsync("Extra", engine::LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(engine.scenes().activeScene(), mainId);
    EXPECT_EQ(engine.scenes().loadedScenes().size(), 2u);
}

// Each scene finds its atlases kept as it is built, and those of a scene that has gone are let go.
TEST_F(EngineFrame, ScenesKeepTheAtlasesTheyDrawFromWhileTheyAreLoaded) {
    AtlasKeeper keeper;
    engine.SetRender(&keeper);
    std::vector<std::string> seenByBuilder;
    for (const char* name : {"Logo", "Static", "Menu", "Run", "Unlisted"}) {
        // Copies what is kept at the moment the builder runs, which proves that the atlases are
        // announced before the scene is built and not after.
        engine.scenes().Register(name, [&](engine::Engine&) { seenByBuilder = keeper.kept; });
    }
    engine.scenes().SetPersistentAtlases({"ui"});
    engine.scenes().SetSceneAtlases("Logo", {"logo"});
    engine.scenes().SetSceneAtlases("Static", {});
    engine.scenes().SetSceneAtlases("Menu", {"menu", "background"});
    engine.scenes().SetSceneAtlases("Run", {"background", "game", "ui"});
    // Persistent atlases come first, then those of the loaded scenes, without repeats: Run lists
    // "ui" itself, yet the result is ui, background, game. Static has an empty list and adds
    // nothing. Unlisted has no list at all, so everything is kept until the next Single load
    // removes that scene.
    const struct {
        const char* scene;
        engine::LoadSceneMode mode;
        std::vector<std::string> kept;
    } steps[] = {
        {"Logo", engine::LoadSceneMode::Single, {"ui", "logo"}},
        {"Static", engine::LoadSceneMode::Additive, {"ui", "logo"}},
        {"Menu", engine::LoadSceneMode::Single, {"ui", "menu", "background"}},
        {"Run", engine::LoadSceneMode::Single, {"ui", "background", "game"}},
        {"Unlisted", engine::LoadSceneMode::Additive, {"*"}},
        {"Menu", engine::LoadSceneMode::Single, {"ui", "menu", "background"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.scene);
        engine.scenes().LoadSceneAsync(step.scene, step.mode);
        Step();
        EXPECT_EQ(seenByBuilder, step.kept);
        EXPECT_EQ(keeper.kept, step.kept);
    }
    // The fixture's engine outlives the local keeper, so the pointer is taken back first. EXPECT
    // failures do not leave the test early, so this line is still reached.
    engine.SetRender(nullptr);
}

// An atlas a scene asks for as it is built joins what it keeps, and goes with it.
TEST_F(EngineFrame, AnAtlasAskedForByAScenesFrameIsKeptUntilTheSceneGoes) {
    AtlasKeeper keeper;
    engine.SetRender(&keeper);
    std::vector<std::string> askedFor;  // the frames the Run scene asks for as it is built
    engine.scenes().Register("Run", [&](engine::Engine& e) {
        for (const std::string& frame : askedFor) e.KeepAtlasOf(frame);
    });
    engine.scenes().Register("Menu", [](engine::Engine&) {});
    engine.scenes().SetPersistentAtlases({"ui"});
    engine.scenes().SetSceneAtlases("Run", {"game"});
    engine.scenes().SetSceneAtlases("Menu", {"menu"});
    // "cat/hang" and "cat/jump" add "cat" just once. Loading Menu drops it again, and the last
    // step loads Run over itself without asking for anything, so "dog" goes although the scene has
    // the same name.
    const struct {
        const char* scene;
        std::vector<std::string> askedFor;
        std::vector<std::string> kept;
    } steps[] = {
        {"Run", {"cat/hang", "cat/jump", "made"}, {"ui", "game", "cat"}},  // a made frame has no atlas
        {"Menu", {}, {"ui", "menu"}},
        {"Run", {"game/rope", "dog/hang"}, {"ui", "game", "dog"}},  // a listed atlas is not repeated
        {"Run", {}, {"ui", "game"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.scene);
        // Set before the load, because the builder reads it by reference during the step.
        askedFor = step.askedFor;
        engine.scenes().LoadSceneAsync(step.scene, engine::LoadSceneMode::Single);
        Step();
        EXPECT_EQ(keeper.kept, step.kept);
    }
    engine.SetRender(nullptr);
}

TEST_F(EngineFrame, WithoutAtlasListsEveryAtlasIsKept) {
    AtlasKeeper keeper;
    engine.SetRender(&keeper);
    engine.scenes().Register("Main", [](engine::Engine&) {});
    engine.scenes().LoadSceneAsync("Main", engine::LoadSceneMode::Single);
    Step();
    // With no list registered for any scene, the engine cannot tell what is needed and asks for
    // all atlases.
    EXPECT_EQ(keeper.kept, std::vector<std::string>{"*"});
    engine.SetRender(nullptr);
}

TEST_F(EngineFrame, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeGoesOn) {
    GameObject* o = engine.CreateObject("w");
    auto* w = o->AddComponent<Waiter>();
    w->StartTask(w->GameWait(0.5f));
    w->StartTask(w->RealWait(0.5f));
    // Both waits are started before the scale drops to zero, so they differ only in the clock they
    // follow.
    engine.SetTimeScale(0);
    StepFrames(60);  // one second of real time
    EXPECT_EQ(w->gameWakes, 0);
    EXPECT_EQ(w->realWakes, 1);
    engine.SetTimeScale(1);
    // 29 frames are about 0.483 s, short of the 0.5 s wait; two more make about 0.517 s. The count
    // steps over frame 30, which would land on the limit itself and depend on rounding.
    StepFrames(29);
    EXPECT_EQ(w->gameWakes, 0);
    StepFrames(2);
    EXPECT_EQ(w->gameWakes, 1);
}

TEST_F(EngineFrame, LongFramesAreClampedAndTimeIsScaled) {
    Step(5.0);
    // The frame's delta is cut to the maximum, while realtimeSinceStartup below still counts the
    // full five seconds.
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, engine.time().maximumDeltaTime);
    EXPECT_NEAR(engine.time().realtimeSinceStartup, 5.0, 1e-9);
    engine.SetTimeScale(0.5f);
    Step(0.02);
    // 0.02 s at half speed gives 0.01 s.
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.01f);
}

TEST_F(EngineFrame, StoppingATaskFromInsideItselfIsSafe) {
    struct SelfStopper : Behaviour {
        engine::TaskHandle handle;
        int runs = 0;
        Task Run() {
            for (;;) {
                co_await engine::NextFrame{};
                ++runs;
                // Called from inside the very coroutine that the handle names, so its frame is
                // still in use. The loop goes on to its next wait and must not be woken from
                // there, which leaves runs at 1 after three frames.
                StopTask(handle);
            }
        }
    };
    auto* s = engine.CreateObject("s")->AddComponent<SelfStopper>();
    // The handle exists only once StartTask returns. That is early enough, because the body waits
    // for a frame before it uses it.
    s->handle = s->StartTask(s->Run());
    StepFrames(3);
    EXPECT_EQ(s->runs, 1);
}

TEST_F(EngineFrame, WorldPlacementFollowsParentsAndReparentingCanKeepIt) {
    GameObject* root = engine.CreateObject("root");
    root->SetLocalScale({0.5f, 0.5f, 1});
    root->SetLocalPosition({10, 0, 0});
    GameObject* child = engine.CreateObject("child", root);
    child->SetLocalPosition({100, 40, 0});
    // The parent's scale applies before its position: 10 + 0.5 * 100 = 60, and for y 0 + 0.5 * 40
    // = 20.
    EXPECT_FLOAT_EQ(child->WorldPosition().x, 60);
    EXPECT_FLOAT_EQ(child->WorldPosition().y, 20);
    GameObject* other = engine.CreateObject("other");
    other->SetLocalPosition({-20, 0, 0});
    // With true the world placement is kept and the local one is worked out anew. The new parent
    // stands at -20 with scale 1, so local x becomes 60 + 20 = 80, and the child takes over the
    // 0.5 scale that it used to get from root.
    child->SetParent(other, true);
    EXPECT_FLOAT_EQ(child->WorldPosition().x, 60);
    EXPECT_FLOAT_EQ(child->localPosition().x, 80);
    EXPECT_FLOAT_EQ(child->localScale().x, 0.5f);
    EXPECT_EQ(root->Find("child"), nullptr);
    EXPECT_EQ(other->Find("child"), child);
}

// A position asked for before the object's matrix is made is that matrix's origin, to the bit,
// under turned, scaled and mirrored parents and whatever the object's own turn and scale.
TEST_F(EngineFrame, AWorldPositionReadBeforeTheMatrixIsItsOrigin) {
    struct Case {
        float parentTurn, parentScale, childTurn, childScale;
    };
    // A plain case, then a turned and scaled parent, then one mirrored on x by a negative scale.
    const Case cases[] = {{0, 1, 0, 1}, {33.3f, 0.7f, -71.9f, 1.3f}, {-200, -1.5f, 12.5f, 0.25f}};
    for (const Case& c : cases) {
        GameObject* root = engine.CreateObject("root");
        root->SetLocalPosition({3.1f, -7.7f, 0});
        GameObject* parent = engine.CreateObject("parent", root);
        parent->SetLocalRotation(c.parentTurn);
        parent->SetLocalScale({c.parentScale, 0.9f, 1});
        parent->SetLocalPosition({-0.37f, 11.3f, 0});
        GameObject* child = engine.CreateObject("child", parent);
        for (int move = 0; move < 3; ++move) {
            child->SetLocalRotation(c.childTurn * static_cast<float>(move + 1));
            child->SetLocalScale({c.childScale, 2.1f, 1});
            child->SetLocalPosition({1.7f * static_cast<float>(move), -0.13f, 0});
            if (move == 2) root->SetLocalPosition({-4.4f, 0.06f, 0});  // an ancestor moves too
            // Has to come before WorldMatrix. In the other order the position could simply be read
            // from the finished matrix, and the comparison would prove nothing.
            const engine::Vec2 early = child->WorldPosition();
            const engine::Affine2D& m = child->WorldMatrix();
            // Compared exactly, not within a tolerance: both ways of working out the position must
            // round alike.
            EXPECT_EQ(early.x, m.tx) << c.parentTurn << " " << move;
            EXPECT_EQ(early.y, m.ty) << c.parentTurn << " " << move;
        }
        engine.Destroy(root);
    }
}

// The world matrix is the one made from the placement at that moment, bit for bit, whatever the
// object was turned to before: -0 keeps its own sine (a half turn from it is -180, not 180).
TEST_F(EngineFrame, WorldMatrixIsMadeFromTheRotationOfTheMoment) {
    GameObject* o = engine.CreateObject("o");
    o->SetLocalScale({-2, 3, 1});
    // 0 and -0 compare equal but differ in bits, so a remembered sine looked up by == would return
    // the wrong sign. The list also repeats 33.3 directly, returns to 0 after other turns, and
    // includes a tiny angle and two whole turns.
    const float turns[] = {0, -0.0f, 180, -180, 33.3f, 33.3f, 0, 1e-30f, 720, -0.0f};
    for (const float degrees : turns) {
        SCOPED_TRACE(degrees);
        o->SetLocalPosition({degrees, 1, 0});
        o->SetLocalRotation(degrees);
        const engine::Affine2D want = engine::Affine2D::FromTRS({degrees, 1}, degrees, {-2, 3});
        const engine::Affine2D& got = o->WorldMatrix();
        for (const auto& [g, w] : {std::pair{got.a, want.a},
                                   {got.b, want.b},
                                   {got.c, want.c},
                                   {got.d, want.d},
                                   {got.tx, want.tx},
                                   {got.ty, want.ty}}) {
            // Comparing bits is stricter than comparing floats, for which 0 and -0 are the same.
            EXPECT_EQ(std::bit_cast<uint32_t>(g), std::bit_cast<uint32_t>(w));
        }
        EXPECT_EQ(std::bit_cast<uint32_t>(o->WorldRotation()), std::bit_cast<uint32_t>(want.RotationDeg()));
    }
}

// A piece mirrored by its scale, re-parented keeping its placement and then given a plain scale
// again must face the plain way: the mirror stays on x instead of turning into a half turn.
TEST_F(EngineFrame, ReparentingAMirroredObjectKeepsTheMirrorOnItsScale) {
    GameObject* first = engine.CreateObject("first");
    first->SetLocalPosition({0, -200, 0});
    GameObject* piece = engine.CreateObject("piece", first);
    piece->SetLocalScale({-1, 1, 1});
    GameObject* tip = engine.CreateObject("tip", piece);
    tip->SetLocalPosition({100, 0, 0});
    GameObject* second = engine.CreateObject("second");
    // first stands at y -200 and second at the origin, so piece has to take that offset into its
    // own position.
    piece->SetParent(second, true);
    EXPECT_FLOAT_EQ(piece->localScale().x, -1);
    EXPECT_FLOAT_EQ(piece->localScale().y, 1);
    // A mirror on x equals a half turn with a mirror on y. Both give the same matrix, so only the
    // local values show which form was chosen.
    EXPECT_NEAR(piece->localRotation(), 0, 1e-4);
    EXPECT_NEAR(tip->WorldPosition().x, -100, 1e-3);
    // Had the mirror become a half turn, the plain scale would leave that turn in place and the
    // tip would stay at x -100 instead of 100.
    piece->SetLocalScale({1, 1, 1});
    EXPECT_NEAR(tip->WorldPosition().x, 100, 1e-3);
    EXPECT_NEAR(tip->WorldPosition().y, -200, 1e-3);
}

TEST_F(EngineFrame, UntilResumesWhenTheConditionHolds) {
    struct Gate : Behaviour {
        bool open = false;
        bool passed = false;
        Task Run() {
            // The condition captures this, so a change of open made by the test is seen at the
            // next check.
            co_await engine::Until([this] { return open; });
            passed = true;
        }
    };
    auto* g = engine.CreateObject("g")->AddComponent<Gate>();
    g->StartTask(g->Run());
    StepFrames(3);
    EXPECT_FALSE(g->passed);
    g->open = true;
    // One step after the gate opens is enough for the condition to be checked again and the task
    // to finish.
    Step();
    EXPECT_TRUE(g->passed);
}

namespace {

// A frame input that presses a key, or stops the frame, and notes when it is read.
class KeyInput : public engine::FrameInput {
public:
    KeyInput(std::vector<std::string>& log, bool go) : log_(log), go_(go) {}
    bool Read(engine::Engine& e) override {
        // Read runs before the frame is counted, so 1 is added to name the frame about to begin:
        // the first read sees 0 and writes "input 1".
        log_.push_back("input " + std::to_string(e.time().frameCount + 1));
        if (go_) e.input().KeyDown(engine::Key::Space);
        // Returning false makes RunFrame stop and return false as well.
        return go_;
    }

private:
    std::vector<std::string>& log_;
    bool go_;
};

// Notes each frame whether Space went down in it.
class KeyWatcher : public Behaviour {
public:
    explicit KeyWatcher(std::vector<std::string>& log) : log_(log) {}

protected:
    // Asks whether the key went down in this frame, not whether it is held, so one press is noted
    // as "space" once.
    void Update() override { log_.push_back(input().GetKeyDown(engine::Key::Space) ? "space" : "none"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(EngineFrame, InputIsTheFrameFirstStepAndCanStopTheFrame) {
    engine.CreateObject("watcher")->AddComponent<KeyWatcher>(log);
    KeyInput press(log, true);
    KeyInput stop(log, false);
    clock.Advance(1.0 / 60);
    EXPECT_TRUE(engine.RunFrame(press));
    clock.Advance(1.0 / 60);
    EXPECT_FALSE(engine.RunFrame(stop));  // nothing of the frame runs
    // The stopped frame wrote "input 2" but was not counted, and the watcher had no update in it.
    EXPECT_EQ(engine.time().frameCount, 1);
    // Runs without a frame input. The press belongs to the first frame only, so the watcher now
    // notes "none".
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"input 1", "space", "input 2", "none"}));
}

}  // namespace

#include "engine/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/sprite_renderer.h"
#include "engine_fixture.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::GameObject;

std::shared_ptr<const AnimationClip> Turn(float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Turn";
    clip->length = length;
    clip->loop = loop;
    clip->curves.push_back({"", AnimatedProperty::Rotation, AnimationCurve::Linear(0, 0, length, -360)});
    return clip;
}

std::shared_ptr<const AnimationClip> Hold(float x) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Hold";
    clip->length = 1;
    clip->curves.push_back({"", AnimatedProperty::PositionX, AnimationCurve::Linear(0, x, 1, x)});
    return clip;
}

class AnimatorCulling : public EngineFixture {
protected:
    void SetUp() override {
        cameraObject = engine.CreateObject("Camera");
        cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(5);  // 10 units tall, 5.625 wide
    }
    // Two animators on the same clip at `where`: one culled off screen, one applied every frame.
    Animator* Twins(engine::Vec3 where) {
        culledObject = engine.CreateObject("Culled");
        culledObject->SetLocalPosition(where);
        auto* culled = culledObject->AddComponent<Animator>();
        culled->AddState("Turn", Turn(0.6f, true));
        culled->SetCullMargin(1);
        plainObject = engine.CreateObject("Plain");
        plainObject->SetLocalPosition(where);
        plainObject->AddComponent<Animator>()->AddState("Turn", Turn(0.6f, true));
        return culled;
    }
    GameObject* cameraObject = nullptr;
    GameObject* culledObject = nullptr;
    GameObject* plainObject = nullptr;
};

TEST_F(AnimatorCulling, OffScreenTheClipWaitsAndNearAViewItShowsWhatItWouldHaveShown) {
    Animator* culled = Twins({0, 8, 0});  // 3 units above the view, beyond the margin of 1
    StepFrames(10);
    EXPECT_TRUE(culled->culled());
    EXPECT_EQ(culledObject->localRotation(), 0.0f);
    EXPECT_NE(plainObject->localRotation(), 0.0f);
    // The camera comes up; from the frame it is within the margin the two agree to the bit.
    cameraObject->SetLocalPosition({0, 2.5f, 0});  // the view's top at 7.5: within 1 of the animator
    Step();
    EXPECT_FALSE(culled->culled());
    EXPECT_EQ(culledObject->localRotation(), plainObject->localRotation());
    StepFrames(25);
    EXPECT_EQ(culledObject->localRotation(), plainObject->localRotation());
}

TEST_F(AnimatorCulling, TheMarginAndEveryEnabledCameraCount) {
    struct Case {
        engine::Vec3 where;
        bool secondCamera;
        bool culled;
    };
    const Case cases[] = {
        {{0, 5.9f, 0}, false, false},  // above the view, within the margin
        {{0, -6.1f, 0}, false, true},  // below it, beyond the margin
        {{3.7f, 0, 0}, false, false},  // beside it: the width follows the design aspect (2.8125 + 1)
        {{3.9f, 0, 0}, false, true},  {{0, 20, 0}, true, false},  // in the view of a second camera only
    };
    for (const Case& c : cases) {
        GameObject* second = nullptr;
        if (c.secondCamera) {
            second = engine.CreateObject("Second");
            second->SetLocalPosition({0, 20, 0});
            second->AddComponent<engine::Camera>()->SetOffscreenOnly(true);
        }
        Animator* culled = Twins(c.where);
        Step();
        EXPECT_EQ(culled->culled(), c.culled) << c.where.x << ", " << c.where.y;
        engine.Destroy(culledObject);
        engine.Destroy(plainObject);
        if (second) engine.Destroy(second);
        Step();
    }
}

TEST_F(AnimatorCulling, WithoutAnEnabledCameraNothingIsCulled) {
    cameraObject->SetActive(false);
    Animator* culled = Twins({0, 100, 0});
    StepFrames(3);
    EXPECT_FALSE(culled->culled());
    EXPECT_EQ(culledObject->localRotation(), plainObject->localRotation());
}

TEST_F(AnimatorCulling, TransitionsGoOnWhileCulled) {
    GameObject* o = engine.CreateObject("Far");
    o->SetLocalPosition({0, 50, 0});
    auto* animator = o->AddComponent<Animator>();
    animator->AddState("Once", Turn(0.1f, false));
    animator->AddState("Rest", Hold(7));
    animator->AddTransition("Once", "Rest", "");
    animator->SetCullMargin(0);
    StepFrames(12);
    EXPECT_TRUE(animator->culled());
    // Entering a state applies it, culled or not.
    EXPECT_EQ(animator->currentState(), "Rest");
    EXPECT_EQ(o->localPosition().x, 7.0f);
}

TEST_F(AnimatorCulling, AnAnimatorCarriedIntoViewByItsParentIsApplied) {
    GameObject* carrier = engine.CreateObject("Carrier");
    carrier->SetLocalPosition({0, 30, 0});
    Animator* culled = Twins({0, 0, 0});
    culledObject->SetParent(carrier, false);
    plainObject->SetParent(carrier, false);
    StepFrames(3);
    EXPECT_TRUE(culled->culled());
    carrier->SetLocalPosition({0, 1, 0});  // the animator's own object is not touched
    Step();
    EXPECT_FALSE(culled->culled());
    EXPECT_EQ(culledObject->localRotation(), plainObject->localRotation());
}

// A colour track reaches the renderer its object gains after the track was first applied.
TEST_F(AnimatorCulling, AColourTrackFindsARendererAddedLater) {
    GameObject* o = engine.CreateObject("Fading");
    auto* animator = o->AddComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1;
    clip->curves.push_back({"", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0.25f, 1, 0.25f)});
    animator->AddState("Fade", clip);
    StepFrames(2);
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    Step();
    EXPECT_EQ(sprite->color().a, 0.25f);
}

class AnimatorTransitions : public EngineFixture {
protected:
    Animator* animator = nullptr;
    void SetUp() override {
        animator = engine.CreateObject("A")->AddComponent<Animator>();
        animator->AddState("Idle", Hold(0));
        animator->AddState("Run", Hold(1));
    }
};

TEST_F(AnimatorTransitions, TriggersBooleansEndsAndNamesAddedLater) {
    // A transition may name a state that is added after it.
    animator->AddTransition("Idle", "Jump", "jump");
    animator->AddTransition("Jump", "Idle", "");
    animator->AddTransition("", "Run", "", "running");
    animator->AddTransition("Run", "Idle", "", "running", false);
    animator->AddTransition("Nowhere", "Run", "go");  // from a state that never comes: never fires
    Step();
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetTrigger("go");
    Step();
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetBool("running", true);
    Step();
    EXPECT_EQ(animator->currentState(), "Run");
    Step();  // the boolean holds: the state stays, and is not entered again
    EXPECT_EQ(animator->currentState(), "Run");
    EXPECT_GT(animator->stateTime(), 0.0f);
    animator->SetBool("running", false);
    Step();
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->AddState("Jump", Turn(0.05f, false));
    animator->SetTrigger("jump");
    Step();
    EXPECT_EQ(animator->currentState(), "Jump");
    StepFrames(4);  // the jump ends and goes back
    EXPECT_EQ(animator->currentState(), "Idle");
    // A trigger set in a state with no transition for it waits until one can take it.
    animator->SetBool("running", true);
    Step();
    animator->SetTrigger("jump");
    Step();
    EXPECT_EQ(animator->currentState(), "Run");
    animator->SetBool("running", false);
    StepFrames(2);
    EXPECT_EQ(animator->currentState(), "Jump");
}

}  // namespace

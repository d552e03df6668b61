/*
 * Checks a camera rig that follows a position downwards only, shakes its view sideways and allows
 * one instance, along with a follower that copies its target's transform a single time. The
 * descent is read from the rig's own object and the shake from the child that holds the camera.
 * Because the rig sits under a scaled parent, its local positions are in pixels while the descent
 * it returns is in world units.
 */
#include "game/game_camera.h"

#include <algorithm>

#include "engine/camera.h"
#include "game/transform_follower.h"
#include "shaft_fixture.h"

using engine::GameObject;
using vf::GameCamera;

namespace {

class CameraRig : public shaft_test::ShaftFixture {
protected:
    GameCamera* rig = nullptr;
    void SetUp() override {
        ShaftFixture::SetUp();
        GameObject* space = engine.CreateObject("Run");
        // This scale is what makes a local move of 192 pixels come back as 192 times
        // valPixelToMeter.
        space->SetLocalScale({vf::GameManager::valPixelToMeter, vf::GameManager::valPixelToMeter, 1});
        rig = MakeRig(space);
    }
    GameCamera* MakeRig(GameObject* parent) {
        // Stays in scope until the return, so m_Camera is assigned before construction ends.
        engine::Engine::Construction build(engine);
        GameObject* o = engine.CreateObject("Camera", parent);
        auto* r = o->AddComponent<GameCamera>();
        r->m_Camera = engine.CreateObject("View", o)->AddComponent<engine::Camera>();
        return r;
    }
    float ViewX() const { return rig->m_Camera->gameObject().localPosition().x; }
};

TEST_F(CameraRig, MovesOnlyDownAndGivesTheDescentInWorldUnits) {
    EXPECT_EQ(rig->MovePosition({50, 0, 0}), 0);   // equal y: no move
    EXPECT_EQ(rig->MovePosition({0, 300, 0}), 0);  // above: no move
    EXPECT_EQ(rig->gameObject().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_NEAR(rig->MovePosition({80, -192, 0}), 192 * vf::GameManager::valPixelToMeter, 1e-5);
    EXPECT_EQ(rig->gameObject().localPosition(), (engine::Vec3{0, -192, 0}));  // x kept
}

TEST_F(CameraRig, TwoShakesTakeAboutFourTenthsAndEndAtTheOrigin) {
    rig->Shake(2);
    float right = 0, left = 0;
    // The condition also records how far the view swings each time it is evaluated; looking only
    // afterwards would find it back at 0. Steps of 1/120 s are fine enough to catch the peaks to
    // within 0.1.
    const double took = StepUntil(
        [&] {
            right = std::max(right, ViewX());
            left = std::min(left, ViewX());
            return rig->m_ShakeCount == 0;
        },
        1.0 / 120, 2);
    EXPECT_NEAR(took, 0.4, 0.03);
    EXPECT_NEAR(right, 10, 0.1);
    EXPECT_NEAR(left, -10, 0.1);
    EXPECT_EQ(rig->m_Camera->gameObject().localPosition(), (engine::Vec3{0, 0, 0}));
}

TEST_F(CameraRig, AShakeFreezesAtTimeScale0AndFinishesAfter) {
    rig->Shake(1);
    // 0.03 s is well inside one shake, which takes about 0.2 s, so the view is off centre here.
    StepFrames(3, 0.01);
    const float frozen = ViewX();
    // If the view were at rest, the frozen check below would prove nothing.
    ASSERT_NE(frozen, 0);
    engine.SetTimeScale(0);
    StepFrames(50, 0.01);
    EXPECT_EQ(ViewX(), frozen);
    EXPECT_EQ(rig->m_ShakeCount, 1);
    engine.SetTimeScale(1);
    StepFrames(30, 0.01);
    EXPECT_EQ(rig->m_ShakeCount, 0);
    EXPECT_EQ(ViewX(), 0);
}

TEST_F(CameraRig, ASecondRigDestroysItselfAndTheFirstStays) {
    GameCamera* second = MakeRig(nullptr);
    // Turns false once the rig is destroyed, which the raw pointer cannot tell.
    engine::Ref<GameCamera> secondRef(second);
    EXPECT_EQ(GameCamera::instance(), rig);
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameCamera::instance(), rig);
}

TEST_F(CameraRig, FollowerCopiesTheChosenPartsOnceOnItsFirstFrame) {
    GameObject* target = engine.CreateObject("Target");
    target->SetLocalPosition({10, 20, 0});
    // Rotation is not among the chosen parts, so the follower has to stay at 0 in spite of this.
    target->SetLocalRotation(30);
    target->SetLocalScale({2, 2, 1});
    GameObject* o = engine.CreateObject("Follower");
    auto* follower = o->AddComponent<vf::TransformFollower>();
    follower->m_TargetCanvasTransform = target;
    follower->m_IsPositionFollow = true;
    follower->m_IsScaleFollow = true;
    Step();
    EXPECT_EQ(o->localPosition(), (engine::Vec3{10, 20, 0}));
    EXPECT_EQ(o->localRotation(), 0);
    EXPECT_EQ(o->localScale(), (engine::Vec3{2, 2, 1}));
    // Moving the target afterwards shows that the copy is not repeated; the follower has switched
    // itself off.
    target->SetLocalPosition({-5, -5, 0});
    Step();
    EXPECT_EQ(o->localPosition(), (engine::Vec3{10, 20, 0}));
    EXPECT_FALSE(follower->enabled());
}

}  // namespace

/*
 * Drives whole scene changes through SceneChanger on a stepped clock and checks when the target
 * loads, what is refused meanwhile and what state is left behind. SceneFlowTest and
 * FakeLoadTimeZeroTest register the scenes, load the static scene and step one frame first, so
 * that instance() and Loading() have objects to return. The counters raised by the scene builders
 * are the evidence that a load really happened, and StepUntilIdle runs frames until the change has
 * ended. LogoFlowTest begins without the static scene and lets the logo scene bring it in.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/base_util.h"
#include "engine/ui/text.h"
#include "framework/bgm_manager.h"
#include "framework/logo_manager.h"
#include "framework/scene_flow_fixture.h"
#include "framework/tip_scene_change_ani.h"

namespace vf::test {
namespace {

class SceneFlowTest : public SceneFlowFixture {
protected:
    // Registering comes first because the static scene is loaded by its registered name.
    void SetUp() override {
        RegisterScenes();
        LoadStaticScene();
        Step();
    }
};

TEST_F(SceneFlowTest, LoadingScreenIsHiddenUntilAChangeAndAfterIt) {
    EXPECT_FALSE(Loading()->gameObject().activeSelf());
    ASSERT_TRUE(SceneChanger::instance()->SceneChange("GameScene"));
    // Active from within the call itself, before any frame has run.
    EXPECT_TRUE(Loading()->gameObject().activeSelf());
    StepUntilIdle();
    EXPECT_EQ(gameLoads, 1);
    EXPECT_FALSE(Loading()->gameObject().activeSelf());
    EXPECT_FALSE(Loading()->isChanging());
}

TEST_F(SceneFlowTest, SecondRequestDuringAChangeIsRefusedAndOnlyOneLoadHappens) {
    EXPECT_TRUE(SceneChanger::instance()->SceneChange("GameScene"));
    Step();
    EXPECT_FALSE(SceneChanger::instance()->SceneChange("GameScene"));
    EXPECT_FALSE(SceneChanger::instance()->SceneChange(kMainSceneName));
    StepUntilIdle();
    EXPECT_EQ(gameLoads, 1);
    // Zero after the change has ended also shows that the refused request was not queued for
    // later.
    EXPECT_EQ(mainLoads, 0);
    // Once idle, the next request is taken again.
    EXPECT_TRUE(SceneChanger::instance()->SceneChange(kMainSceneName));
    StepUntilIdle();
    EXPECT_EQ(mainLoads, 1);
}

TEST_F(SceneFlowTest, ChangeStartedAtTimeScaleZeroCompletesAndLeavesTimeScaleOne) {
    engine.SetTimeScale(0);
    Step();
    ASSERT_TRUE(SceneChanger::instance()->SceneChange("GameScene"));
    // The change has to advance on unscaled time: at scale 0 a scaled wait would never end, and
    // the loop would give up after 600 frames with isChanging() still true.
    StepUntilIdle();
    EXPECT_EQ(gameLoads, 1);
    EXPECT_FALSE(Loading()->isChanging());
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    ASSERT_NE(engine.scenes().FindScene("GameScene"), nullptr);
}

TEST_F(SceneFlowTest, TheNextSceneWaitsForTheFakeLoadTimeOfRealTime) {
    ASSERT_TRUE(SceneChanger::instance()->SceneChange("GameScene"));
    // Two steps make 0.4 s, still short of the fixture's 0.5 s.
    Step(0.2);
    Step(0.2);
    EXPECT_EQ(gameLoads, 0);
    Step(0.2);  // 0.6 s since the start: the load is asked for and completes at this frame's end
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(SceneFlowTest, PersistentSingletonsSurviveTheChange) {
    DataManager* data = DataManager::instance();
    SceneChanger* changer = SceneChanger::instance();
    ASSERT_TRUE(changer->SceneChange("GameScene"));
    StepUntilIdle();
    EXPECT_EQ(DataManager::instance(), data);
    EXPECT_EQ(SceneChanger::instance(), changer);
    EXPECT_NE(BGMManager::instance(), nullptr);
    EXPECT_NE(BaseUtil::instance(), nullptr);
    EXPECT_EQ(engine.scenes().FindScene(kStaticLoadSceneName), nullptr);  // its objects moved on
}

TEST_F(SceneFlowTest, ASecondStaticSceneDestroysItsCopiesAndEveryoneKeepsTheFirst) {
    DataManager* data = DataManager::instance();
    BaseUtil* util = BaseUtil::instance();
    SceneChanger* changer = SceneChanger::instance();
    BGMManager* music = BGMManager::instance();
    // Taken before the second load, so anything the copies leave behind shows as a higher count.
    const size_t objects = engine.objectCount();
    const int gold = data->GetGold();
    LoadStaticScene();
    // Gives the copies a frame in which to be destroyed before the objects are counted.
    Step();
    EXPECT_EQ(DataManager::instance(), data);
    EXPECT_EQ(BaseUtil::instance(), util);
    EXPECT_EQ(SceneChanger::instance(), changer);
    EXPECT_EQ(BGMManager::instance(), music);
    EXPECT_EQ(engine.objectCount(), objects);  // every copy, with its loading screen, is gone
    EXPECT_EQ(data->GetGold(), gold);
    // The kept changer still works.
    EXPECT_TRUE(changer->SceneChange("GameScene"));
    StepUntilIdle();
    EXPECT_EQ(gameLoads, 1);
}

class FakeLoadTimeZeroTest : public SceneFlowFixture {
protected:
    void SetUp() override {
        // Has to be set before RegisterScenes, which copies the value into the static scene's
        // builder; a later change would have no effect.
        fakeLoadTime = 0;
        RegisterScenes();
        LoadStaticScene();
        Step();
    }
};

TEST_F(FakeLoadTimeZeroTest, TheNextSceneStartsLoadingInTheFirstStep) {
    ASSERT_TRUE(SceneChanger::instance()->SceneChange("GameScene"));
    EXPECT_TRUE(engine.scenes().HasPendingLoads());  // asked for before any frame has passed
    Step();
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(SceneFlowTest, TipKeysForACountOfThreeAreTheFirstThreeTips) {
    auto* tips = dynamic_cast<TipSceneChangeAni*>(Loading());
    ASSERT_NE(tips, nullptr);
    tips->m_LoadingTextCount = 3;
    std::set<std::string> keys;
    // Comparing whole sets checks both directions: no key beyond index 2 comes up, and none of the
    // three is missing after 200 draws.
    for (int i = 0; i < 200; ++i) keys.insert(tips->RandomTipKey());
    EXPECT_EQ(keys, (std::set<std::string>{"LoadingTip_0", "LoadingTip_1", "LoadingTip_2"}));

    // The shown tip is a translated one of these, swapped even when the request is refused.
    const DataManager* data = DataManager::instance();
    std::set<std::string> allowed;
    for (const std::string& k : keys) allowed.insert(data->GetCurrentTranslation(k));
    std::set<std::string> shown;
    for (int i = 0; i < 100; ++i) {
        // The first call starts the change and the other 99 are refused, since no frame runs
        // between them. That is why a single load is expected at the end.
        tips->SceneChange("GameScene");
        shown.insert(tips->m_TipText->text());
    }
    EXPECT_EQ(shown, allowed);
    StepUntilIdle();
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(SceneFlowTest, UnknownSceneEndsTheChangeWhereItStarted) {
    // The request is accepted although nothing is registered under the name; the failure shows up
    // later and must still release the changer and the time scale.
    ASSERT_TRUE(SceneChanger::instance()->SceneChange("NoSuchScene"));
    StepUntilIdle();
    EXPECT_FALSE(Loading()->isChanging());
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    EXPECT_TRUE(SceneChanger::instance()->SceneChange("GameScene"));
}

// The logo scene brings the static scene in, then changes to the menu one second later.
class LogoFlowTest : public SceneFlowFixture {};

TEST_F(LogoFlowTest, LogoLoadsTheStaticSceneThenChangesToTheMenu) {
    fakeLoadTime = 0;
    RegisterScenes();
    engine.scenes().Register(kLogoSceneName, [](engine::Engine& e) { BuildLogoScene(e); });
    engine.scenes().LoadSceneAsync(kLogoSceneName, engine::LoadSceneMode::Single);
    engine.CompleteSceneLoadsNow();
    Step();  // the logo's first frame asks for the static scene, loaded at the frame's end
    EXPECT_NE(SceneChanger::instance(), nullptr);
    // At 60 frames a second these are 0.5 s, and together with the next 40 about 1.17 s, so the
    // one-second delay ends between the two checks.
    StepFrames(30);
    EXPECT_EQ(mainLoads, 0);
    StepFrames(40);  // past one second after the static scene had loaded
    EXPECT_EQ(mainLoads, 1);
    EXPECT_EQ(engine.scenes().FindScene(kLogoSceneName), nullptr);
}

}  // namespace
}  // namespace vf::test

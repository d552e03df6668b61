// The static scene's service managers: made once, wired to the application's services.
#include <gtest/gtest.h>

#include "app/start_scenes.h"
#include "data/data_store_fixture.h"
#include "engine/scene_manager.h"
#include "platform/analytics_service_fake.h"
#include "platform/game_services_fake.h"
#include "platform/share_sheet_fake.h"
#include "platform/video_ad_service_fake.h"
#include "services/analytics_manager.h"
#include "services/platform_service_manager.h"
#include "services/video_ad_manager.h"
#include "services/video_ad_overlay.h"

namespace vf {
namespace {

// Loads the static scene on fake services that record what reaches them. The destructor body shuts
// the engine down while the fakes are still alive; as members of this class they are destroyed
// before the base fixture's engine.
class StaticSceneServicesTest : public test::DataStoreFixture {
protected:
    platform::FakeGameServices games;
    platform::FakeVideoAdService ads;
    platform::FakeAnalyticsService analytics;
    platform::FakeShareSheet sheet;

    ~StaticSceneServicesTest() override { engine.Shutdown(); }

    void LoadStaticScene() {
        // Opens the preferences only when there are none, so a second load within a test works on
        // the same store.
        if (!prefs) OpenPrefs();
        StaticSceneSettings settings;
        settings.data = {.preferences = prefs.get(),
                         .device = &device,
                         .assetFolder = VF_SOURCE_ASSETS,
                         .leaderboard = nullptr,
                         .leaderBoardID = "board"};
        settings.services = {&games, &ads, &analytics, &sheet};
        settings.cloudSaveFileName = "record";
        // The registered builder keeps its own copy of the settings, since the local one ends with
        // this function. The pointers in that copy still refer to members of the fixture.
        engine.scenes().Register(kStaticLoadSceneName,
                                 [settings](engine::Engine& e) { BuildStaticLoadScene(e, settings); });
        engine.scenes().LoadSceneAsync(kStaticLoadSceneName, engine::LoadSceneMode::Additive);
        // Finishes the load at once, without running frames. Tests call Step() afterwards to give
        // the new objects their first frame.
        engine.CompleteSceneLoadsNow();
    }
};

TEST_F(StaticSceneServicesTest, MakesTheThreeManagersAndTheOverlayOnTheirServices) {
    LoadStaticScene();
    Step();
    PlatformServiceManager* platform = PlatformServiceManager::instance();
    VideoAdManager* videoAds = VideoAdManager::instance();
    AnalyticsManager* analyticsManager = AnalyticsManager::instance();
    ASSERT_NE(platform, nullptr);
    ASSERT_NE(videoAds, nullptr);
    ASSERT_NE(analyticsManager, nullptr);
    ASSERT_NE(VideoAdOverlay::instance(), nullptr);
    // All four have to sit in the persistent scene, so that they outlast the scenes that come and
    // go during play.
    for (engine::Behaviour* b :
         {static_cast<engine::Behaviour*>(platform), static_cast<engine::Behaviour*>(videoAds),
          static_cast<engine::Behaviour*>(analyticsManager),
          static_cast<engine::Behaviour*>(VideoAdOverlay::instance())}) {
        EXPECT_EQ(b->gameObject().scene(), engine::SceneManager::kPersistentScene);
    }

    EXPECT_EQ(platform->activePlatform(), &games);
    EXPECT_EQ(platform->m_CloudSaveFileName, "record");
    EXPECT_TRUE(games.config().savedGamesEnabled);
    EXPECT_EQ(games.authenticateCount(), 1);
    EXPECT_EQ(videoAds->service(), &ads);
    // One step was run, so a count above zero shows that the manager passes the frame on to the ad
    // service.
    EXPECT_GT(ads.updateCount(), 0);
    analyticsManager->CustomEvent("GameEnd", {{"meter", 12.5}, {"gold", std::int64_t{40}}});
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, "GameEnd");
}

TEST_F(StaticSceneServicesTest, SecondCopyKeepsTheFirstManagersAndTouchesNoService) {
    LoadStaticScene();
    Step();
    PlatformServiceManager* platform = PlatformServiceManager::instance();
    VideoAdManager* videoAds = VideoAdManager::instance();
    AnalyticsManager* analyticsManager = AnalyticsManager::instance();
    VideoAdOverlay* overlay = VideoAdOverlay::instance();
    // Counted after the first copy has settled. The same count after the second load and a step
    // shows that the duplicates are gone, objects and all, and not merely ignored by instance().
    const size_t objects = engine.objectCount();

    LoadStaticScene();
    Step();
    EXPECT_EQ(PlatformServiceManager::instance(), platform);
    EXPECT_EQ(VideoAdManager::instance(), videoAds);
    EXPECT_EQ(AnalyticsManager::instance(), analyticsManager);
    EXPECT_EQ(VideoAdOverlay::instance(), overlay);
    EXPECT_EQ(engine.objectCount(), objects);
    EXPECT_EQ(games.initializeCount(), 1);
    EXPECT_EQ(games.authenticateCount(), 1);
    EXPECT_EQ(games.scores().size(), 1u) << "only the first store submits its high score";
}

// Plays two starts of the game in one test: the first stores a high score, the second has to
// report it.
TEST_F(StaticSceneServicesTest, StoreSubmitsTheHighScoreFromItsFirstFrameOnceSignedIn) {
    LoadStaticScene();
    Step();
    DataManager::instance()->SetHighScore(45.5f);
    Step();

    // The next start: the store reports 45.5 m as 4550 through the platform manager.
    engine.Shutdown();
    // Assigning a new fake clears the recorded calls and the sign-in of the first start, while the
    // address given to the scene stays the same.
    games = platform::FakeGameServices{};
    // Has to be explicit here, because LoadStaticScene() opens preferences only when none are set.
    OpenPrefs();
    LoadStaticScene();
    // Building the scene sends nothing by itself; the score needs frames to run.
    EXPECT_TRUE(games.scores().empty());
    StepFrames(5);  // the first frame asks; the score waits for the sign-in a few frames later
    ASSERT_EQ(games.scores().size(), 1u);
    EXPECT_EQ(games.scores()[0].leaderboardId, "board");
    // Scores are sent in hundredths of a metre: 45.5 * 100 = 4550. A float holds 45.5 exactly, so
    // no rounding enters the comparison.
    EXPECT_EQ(games.scores()[0].score, 4550);
    EXPECT_TRUE(games.scores()[0].signedIn) << "not dropped for being sent before the sign-in";
}

}  // namespace
}  // namespace vf

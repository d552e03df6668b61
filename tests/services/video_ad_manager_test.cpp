#include "services/video_ad_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/scene_manager.h"
#include "platform/video_ad_service_fake.h"
#include "platform/video_ad_service_local.h"

namespace {

using vf::VideoAdManager;
using vf::VideoAdResult;
using vf::platform::AdShowResult;
using vf::platform::FakeVideoAdService;

class VideoAdManagerTest : public EngineFixture {
protected:
    FakeVideoAdService ads;
    std::vector<VideoAdResult> results;

    VideoAdManager* Build(vf::platform::IVideoAdService& service, bool adsEnabled = true) {
        engine::Engine::Construction construction(engine);
        auto* m = engine.CreateObject("VideoAdManager")->AddComponent<VideoAdManager>();
        m->m_IsVideoAdsEnable = adsEnabled;
        m->SetService(&service);
        return m;
    }
    VideoAdManager::AdEndEvent Record() {
        return [this](VideoAdResult res) { results.push_back(res); };
    }
};

TEST_F(VideoAdManagerTest, ReadinessFollowsTheSwitchAndThePlainPlacement) {
    struct Case {
        bool enabled, videoReady, rewardedReady;
        bool adEnable, rewardedAdEnable;
    };
    const Case cases[] = {
        {true, false, false, false, false},
        {true, true, false, true, false},
        // The continue offer's test asks for "video", although the continue plays "rewardedVideo".
        {true, false, true, false, true},
        {true, true, true, true, true},
        {false, false, false, true, true},
    };
    VideoAdManager* m = Build(ads);
    for (const Case& c : cases) {
        m->m_IsVideoAdsEnable = c.enabled;
        ads.SetReady("video", c.videoReady);
        ads.SetReady("rewardedVideo", c.rewardedReady);
        SCOPED_TRACE(testing::Message() << c.enabled << c.videoReady << c.rewardedReady);
        EXPECT_EQ(m->isVideoReady(), c.videoReady);
        EXPECT_EQ(m->isRewardedVideoReady(), c.rewardedReady);
        EXPECT_EQ(m->GetAdEnable(), c.adEnable);
        EXPECT_EQ(m->GetRewardedAdEnable(), c.rewardedAdEnable);
    }
}

TEST_F(VideoAdManagerTest, WithAdsOffTheCallbackRunsBeforeTheCallReturns) {
    VideoAdManager* m = Build(ads, false);
    bool returned = false;
    std::optional<bool> returnedWhenCalled;
    const bool taken = m->OpenRewardedVideoAd(
        [&](VideoAdResult res) {
            results.push_back(res);
            returnedWhenCalled = returned;
        },
        "");
    returned = true;
    EXPECT_TRUE(taken);
    EXPECT_EQ(results, std::vector{VideoAdResult::Finished});
    EXPECT_EQ(returnedWhenCalled, false);
    EXPECT_TRUE(m->OpenVideoAd());
    EXPECT_TRUE(m->OpenVideoAd(Record(), ""));
    EXPECT_EQ(results.size(), 2u);
    EXPECT_TRUE(ads.requests().empty());
    EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(VideoAdManagerTest, NotReadyReturnsFalseAndNeverCallsBack) {
    VideoAdManager* m = Build(ads);
    ads.SetReady("video", true);  // only the other placement
    EXPECT_FALSE(m->OpenRewardedVideoAd(Record(), ""));
    EXPECT_FALSE(m->OpenRewardedVideoAd());
    StepFrames(10);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(ads.requests().empty());
    EXPECT_EQ(engine.timeScale(), 1);
}

// The manager asks for the placement it was told to, pumps the service once a frame, and hands
// on each result as the matching video-ad result, once.
TEST_F(VideoAdManagerTest, EachResultReachesTheCallbackAfterTheAdClosesOnALaterFrame) {
    VideoAdManager* m = Build(ads);
    for (AdShowResult shown : {AdShowResult::Finished, AdShowResult::Skipped, AdShowResult::Failed}) {
        results.clear();
        ads.SetReady("rewardedVideo", true);
        ASSERT_TRUE(m->OpenRewardedVideoAd(Record(), "gamer"));
        EXPECT_EQ(ads.requests().back().placement, "rewardedVideo");
        EXPECT_EQ(ads.requests().back().gamerSid, "gamer");
        const int updates = ads.updateCount();
        StepFrames(3);
        EXPECT_EQ(ads.updateCount(), updates + 3) << "the service is pumped once a frame";
        EXPECT_TRUE(results.empty()) << "no result while the ad is on screen";
        ads.Complete(shown);
        StepFrames(3);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(static_cast<int>(results[0]), static_cast<int>(shown));
    }
}

// What the service reports reaches the caller as a watched video unless the ad failed: a skip
// (the player closed the ad early) still earns the reward.
TEST_F(VideoAdManagerTest, SkippedCountsAsWatchedAndFailedDoesNot) {
    VideoAdManager* m = Build(ads);
    const std::pair<AdShowResult, bool> cases[] = {
        {AdShowResult::Finished, true}, {AdShowResult::Skipped, true}, {AdShowResult::Failed, false}};
    for (const auto& [shown, watched] : cases) {
        SCOPED_TRACE(static_cast<int>(shown));
        std::optional<bool> heard;
        ads.SetReady("rewardedVideo", true);
        ASSERT_TRUE(m->OpenRewardedVideoAd([&](VideoAdResult r) { heard = vf::IsVideoWatched(r); }, ""));
        ads.Complete(shown);
        Step();
        EXPECT_EQ(heard, watched);
    }
}

TEST_F(VideoAdManagerTest, GameTimeStandsStillWhileTheAdShowsAndResumesBeforeTheResult) {
    VideoAdManager* m = Build(ads);
    engine.SetTimeScale(0.5f);
    ads.SetReady("rewardedVideo", true);
    std::optional<float> scaleInCallback;
    ASSERT_TRUE(m->OpenRewardedVideoAd([&](VideoAdResult) { scaleInCallback = engine.timeScale(); }, ""));
    EXPECT_EQ(engine.timeScale(), 0);
    StepFrames(5);
    EXPECT_EQ(engine.timeScale(), 0);
    ads.Complete(AdShowResult::Finished);
    Step();
    EXPECT_EQ(scaleInCallback, 0.5f);
    EXPECT_EQ(engine.timeScale(), 0.5f);
}

TEST_F(VideoAdManagerTest, AnAdThatOutlastsItsSceneLeavesTheNextScenesTimeScale) {
    engine.scenes().Register("Next", [](engine::Engine& e) { e.CreateObject("NextScene"); });
    VideoAdManager* m = Build(ads);
    ads.SetReady("rewardedVideo", true);
    engine.SetTimeScale(0);  // asked for from a dialog that holds its scene still
    ASSERT_TRUE(m->OpenRewardedVideoAd(Record(), ""));
    engine.scenes().LoadSceneAsync("Next", engine::LoadSceneMode::Single);
    StepFrames(3);
    ASSERT_NE(engine.scenes().FindScene("Next"), nullptr);
    engine.SetTimeScale(1);  // as a scene change does once the next scene is in
    Step();
    ads.Complete(AdShowResult::Finished);
    StepFrames(2);
    EXPECT_EQ(results, std::vector{VideoAdResult::Finished});
    EXPECT_EQ(engine.timeScale(), 1) << "the scene before keeps its standstill to itself";
}

// The local service on the engine's clock: the ad runs on real time although game time is frozen.
TEST_F(VideoAdManagerTest, LocalAdEndsOnRealTimeWithGameTimeFrozen) {
    vf::platform::VideoAdSettings settings;
    settings.loadDelaySeconds = 1;
    settings.adSeconds = 5;
    settings.endCardSeconds = 1;
    vf::platform::LocalVideoAdService local(settings);
    VideoAdManager* m = Build(local);
    StepFrames(70, 1.0 / 60);
    ASSERT_TRUE(m->isRewardedVideoReady());
    ASSERT_TRUE(m->OpenRewardedVideoAd(Record(), ""));
    const double gameTime = engine.time().time;
    const double realTime = engine.time().realtimeSinceStartup;
    for (int frame = 0; frame < 10 * 60 && results.empty(); ++frame) Step(1.0 / 60);
    EXPECT_EQ(results, std::vector{VideoAdResult::Finished});
    // Five seconds of video and one of end card, on real time; each step ends on a frame boundary and
    // the result comes a frame after the close.
    EXPECT_NEAR(engine.time().realtimeSinceStartup - realTime, 6.0, 3.5 / 60);
    EXPECT_NEAR(engine.time().time, gameTime, 1.5 / 60) << "game time stood still while the ad showed";
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_FALSE(m->isRewardedVideoReady()) << "loads again after the show";
}

}  // namespace

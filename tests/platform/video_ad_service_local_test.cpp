/*
 * Plays the local ad service on a clock set by hand, with Update as the only way time moves. A
 * placement becomes ready after the load delay, Show starts the ad, and the ad runs into an end
 * card unless it is skipped. Closing it starts the next load and leaves the result for the
 * following Update, so callbacks do not run inside a button's call. Further cases cover refused
 * and failing shows and the command line flags that set them up.
 */
#include "platform/video_ad_service_local.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using vf::platform::AdShowResult;
using vf::platform::ApplyVideoAdFlag;
using vf::platform::FlagResult;
using vf::platform::LocalVideoAdService;
using vf::platform::VideoAdSettings;

// Each duration differs from the others, so mixing up two of them changes the times expected
// below.
VideoAdSettings Quick() {
    VideoAdSettings s;
    s.loadDelaySeconds = 3;
    s.adSeconds = 5;
    s.skipAfterSeconds = 2;
    s.endCardSeconds = 4;
    return s;
}

// A service on a hand-stepped real clock that records the results it delivers.
struct Harness {
    LocalVideoAdService ads;
    double now = 0;
    std::vector<AdShowResult> results;

    // The first update at 0 fixes where the load delay starts counting; with Quick, placements are
    // ready at 3.
    explicit Harness(VideoAdSettings s = Quick()) : ads(std::move(s)) { ads.Update(now); }
    void At(double t) {
        now = t;
        ads.Update(now);
    }
    bool Show(const char* placement = "rewardedVideo") {
        // The callback keeps a pointer to this harness, so the harness must stay where it is until
        // the result has been delivered.
        return ads.Show(
            placement, [this](AdShowResult r) { results.push_back(r); }, "");
    }
};

TEST(LocalVideoAdService, PlacementsAreReadyAfterTheLoadDelayAndAgainAfterEachShow) {
    Harness h;
    h.At(2.9);
    EXPECT_FALSE(h.ads.IsReady("video"));
    EXPECT_FALSE(h.ads.IsReady("rewardedVideo"));
    h.At(3.0);
    EXPECT_TRUE(h.ads.IsReady("video"));
    EXPECT_TRUE(h.ads.IsReady("rewardedVideo"));
    // A name that is not a known placement is simply not ready, however long the wait.
    EXPECT_FALSE(h.ads.IsReady("banner"));

    ASSERT_TRUE(h.Show());
    // Showing uses up only the placement shown; the other one stays loaded.
    EXPECT_FALSE(h.ads.IsReady("rewardedVideo"));
    EXPECT_TRUE(h.ads.IsReady("video"));
    h.At(6.0);
    h.ads.Skip();  // closes at 6.0; loading starts again from there
    h.At(8.9);
    EXPECT_FALSE(h.ads.IsReady("rewardedVideo"));
    // The skip at 6.0 plus the 3 s load delay gives 9.0; counting from the show at 3.0 would have
    // made it ready at 6.0 already.
    h.At(9.0);
    EXPECT_TRUE(h.ads.IsReady("rewardedVideo"));
}

TEST(LocalVideoAdService, OverlayCountsDownOffersSkipThenAnEndCard) {
    Harness h;
    h.At(3);
    ASSERT_TRUE(h.Show());
    EXPECT_TRUE(h.ads.IsShowing());
    auto s = h.ads.overlay();
    EXPECT_TRUE(s.showing && s.playing);
    EXPECT_EQ(s.placement, "rewardedVideo");
    EXPECT_DOUBLE_EQ(s.secondsLeft, 5);
    EXPECT_FALSE(s.skipAvailable);

    // The ad started at 3, so this is 1.5 s into it, and skipping is offered only from 2 s on.
    h.At(4.5);
    h.ads.Skip();  // too early: ignored
    EXPECT_TRUE(h.ads.IsShowing());
    EXPECT_DOUBLE_EQ(h.ads.overlay().secondsLeft, 3.5);
    h.At(5);
    EXPECT_TRUE(h.ads.overlay().skipAvailable);

    // At 3 + 5 the ad has run out, but the end card still holds the screen, so no result is due
    // yet.
    h.At(8);
    s = h.ads.overlay();
    EXPECT_TRUE(s.showing);
    EXPECT_FALSE(s.playing);
    EXPECT_TRUE(s.closeAvailable);
    EXPECT_TRUE(h.results.empty());
}

TEST(LocalVideoAdService, ResultIsDeliveredByTheUpdateAfterTheClose) {
    struct Case {
        const char* name;
        double closeAt;  // when the button is pressed; < 0 for no press
        bool skipButton;
        double deliveredBy;
        AdShowResult result;
    };
    // The last row presses nothing: the ad ends at 8, the end card 4 s later at 12, and the next
    // update at 12.1 delivers. Close gives Skipped or Finished depending on whether the ad is
    // still playing.
    const Case cases[] = {
        {"skipped once skipping is offered", 5.5, true, 5.6, AdShowResult::Skipped},
        {"close while playing acts as skip", 5.5, false, 5.6, AdShowResult::Skipped},
        {"closed on the end card", 9.0, false, 9.1, AdShowResult::Finished},
        {"end card closes by itself", -1, false, 12.1, AdShowResult::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.At(3);
        ASSERT_TRUE(h.Show());
        // Frames every 0.1 s up to the one before the delivery.
        for (int tenth = 31; tenth < static_cast<int>(c.deliveredBy * 10 + 0.5); ++tenth) {
            // Time is computed from a whole number of tenths, so no rounding error builds up. The
            // loop's end is rounded in the same way: 5.6 becomes 56, so the last frame here is
            // 5.5.
            const double t = tenth / 10.0;
            h.At(t);
            // Once the button has closed the ad, IsShowing keeps later frames from pressing it
            // again.
            if (c.closeAt >= 0 && t >= c.closeAt && h.ads.IsShowing()) {
                c.skipButton ? h.ads.Skip() : h.ads.Close();
                EXPECT_FALSE(h.ads.IsShowing());
                EXPECT_TRUE(h.results.empty()) << "never inside the button's call";
            }
        }
        // Holds for the end card that closes by itself as well: the update at 12.0 closes it
        // without delivering.
        EXPECT_TRUE(h.results.empty());
        h.At(c.deliveredBy);
        EXPECT_EQ(h.results, std::vector{c.result});
        EXPECT_FALSE(h.ads.IsShowing());
    }
}

TEST(LocalVideoAdService, OneAdAtATime) {
    Harness h;
    h.At(3);
    ASSERT_TRUE(h.Show("rewardedVideo"));
    EXPECT_FALSE(h.Show("video"));
    // The refused show has not used up the placement.
    EXPECT_TRUE(h.ads.IsReady("video"));
}

TEST(LocalVideoAdService, NeverReadyPlacementRefusesShowsAndNeverCallsBack) {
    VideoAdSettings s = Quick();
    s.neverReady = {"rewardedVideo"};
    Harness h(s);
    h.At(100);
    EXPECT_TRUE(h.ads.IsReady("video"));
    EXPECT_FALSE(h.ads.IsReady("rewardedVideo"));
    // Show itself returns false, and a refused show gets no result later either.
    EXPECT_FALSE(h.Show("rewardedVideo"));
    h.At(200);
    EXPECT_TRUE(h.results.empty());
    EXPECT_FALSE(h.ads.IsShowing());
}

TEST(LocalVideoAdService, FailingShowsReportFailedOnTheNextUpdateAndLoadAgain) {
    VideoAdSettings s = Quick();
    s.failShows = true;
    Harness h(s);
    h.At(3);
    // Show still returns true, as the failure is reported only through the callback. Loading
    // starts again at once, at 3, so the placement is ready at 6.
    ASSERT_TRUE(h.Show());
    EXPECT_FALSE(h.ads.IsShowing());
    EXPECT_TRUE(h.results.empty());
    h.At(3.1);
    EXPECT_EQ(h.results, std::vector{AdShowResult::Failed});
    h.At(6.0);
    EXPECT_TRUE(h.ads.IsReady("rewardedVideo"));
}

TEST(LocalVideoAdService, ShowWithoutCallbackStillPlaysAndReloads) {
    Harness h;
    h.At(3);
    ASSERT_TRUE(h.ads.Show("video", nullptr, "gamer"));
    EXPECT_EQ(h.ads.lastGamerSid(), "gamer");
    h.At(5.5);
    h.ads.Skip();
    // The reload counts from the skip at 5.5 and does not depend on there being a callback.
    h.At(8.5);
    EXPECT_TRUE(h.ads.IsReady("video"));
}

TEST(VideoAdFlags, CommandLineFlagsFillTheSettings) {
    struct Case {
        const char* arg;
        FlagResult result;
        std::vector<std::string> neverReady;
        bool fail;
        double delay;
    };
    // The delay of 3 is the default, so the rows with Invalid or NotRecognised also show that a
    // refused flag leaves the settings as they were. A zero delay is accepted; a negative one, an
    // empty one or one with trailing letters is not. Placement names must be known ones.
    const Case cases[] = {
        {"--ads-fail", FlagResult::Applied, {}, true, 3},
        {"--ads-never-ready=video,rewardedVideo", FlagResult::Applied, {"video", "rewardedVideo"}, false, 3},
        {"--ads-never-ready=rewardedVideo", FlagResult::Applied, {"rewardedVideo"}, false, 3},
        {"--ads-never-ready=", FlagResult::Invalid, {}, false, 3},
        {"--ads-never-ready=banner", FlagResult::Invalid, {}, false, 3},
        {"--ads-load-delay=0.5", FlagResult::Applied, {}, false, 0.5},
        {"--ads-load-delay=0", FlagResult::Applied, {}, false, 0},
        {"--ads-load-delay=-1", FlagResult::Invalid, {}, false, 3},
        {"--ads-load-delay=2s", FlagResult::Invalid, {}, false, 3},
        {"--ads-load-delay=", FlagResult::Invalid, {}, false, 3},
        {"--headless", FlagResult::NotRecognised, {}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // Fresh settings for each flag, so that no row sees what an earlier one has set.
        VideoAdSettings s;
        EXPECT_EQ(ApplyVideoAdFlag(c.arg, s), c.result);
        EXPECT_EQ(s.neverReady, c.neverReady);
        EXPECT_EQ(s.failShows, c.fail);
        EXPECT_DOUBLE_EQ(s.loadDelaySeconds, c.delay);
    }
}

}  // namespace

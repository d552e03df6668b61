// The ad overlay over the video ad service: shown while an ad is on, counting real time.
#include "services/video_ad_overlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/data_store_fixture.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/focus_navigator.h"
#include "platform/video_ad_service_fake.h"
#include "platform/video_ad_service_local.h"
#include "services/focus_overlays.h"
#include "services/video_ad_manager.h"

namespace vf {
namespace {

using platform::AdShowResult;

// The store (for the texts), the manager and the overlay, both on `service`.
class VideoAdOverlayTest : public test::DataStoreFixture {
protected:
    // Null until Build() runs, and the helpers below read through it, so a test calls Build()
    // before anything else here.
    VideoAdOverlay* overlay = nullptr;
    VideoAdManager* manager = nullptr;
    // Empty until the ad's callback runs. An empty optional equals no value, so comparing it with
    // a VideoAdResult also checks that the callback came.
    std::optional<VideoAdResult> result;

    // The manager and the overlay get the same service, so an ad opened through the manager is the
    // one the overlay shows.
    void Build(platform::IVideoAdService& service) {
        Start();
        engine::Engine::Construction construction(engine);
        manager = engine.CreateObject("VideoAdManager")->AddComponent<VideoAdManager>();
        manager->SetService(&service);
        overlay = BuildVideoAdOverlay(engine, &service);
    }
    bool Open() {
        return manager->OpenRewardedVideoAd([this](VideoAdResult r) { result = r; }, "");
    }
    bool Shown() const { return overlay->m_Screen->activeInHierarchy(); }
    bool SkipShown() const { return overlay->m_SkipButton->gameObject().activeInHierarchy(); }
    bool CloseShown() const { return overlay->m_CloseButton->gameObject().activeInHierarchy(); }
    // The middle of the skip button (screen pixels from the top left), under the seconds.
    static constexpr engine::Vec2 kSkipAt{1080 - 250, 230};
    // A tap at the middle of the skip button, as the player makes it.
    void TapSkipButton() {
        // Down and up at one point with one pointer id make a tap. Both are fed straight to the
        // pointers, with no Step() between them.
        engine.ui().pointers().Feed(engine::PointerEvent::Down(engine::kMousePointerId, kSkipAt));
        engine.ui().pointers().Feed(engine::PointerEvent::Up(engine::kMousePointerId, kSkipAt));
    }
    engine::Selectable* UnderSkipButton() { return engine.ui().pointers().HitTest(kSkipAt); }
};

TEST_F(VideoAdOverlayTest, ShowsOverEverythingWhileTheFakeAdPlaysAndGoesWhenItCloses) {
    platform::FakeVideoAdService service;
    service.SetReady("rewardedVideo", true);
    Build(service);
    // Steps once with no ad open, to check that the overlay starts hidden.
    Step();
    EXPECT_FALSE(Shown());

    ASSERT_TRUE(Open());
    Step();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(overlay->m_Screen->GetComponent<engine::Canvas>()->sortingOrder(),
              VideoAdOverlay::valSortingOrder);
    EXPECT_EQ(overlay->m_SkipText->text(), "Skip");
    EXPECT_FALSE(CloseShown());

    // The fake ad ends when the test says so, so no time needs to pass here. The result given must
    // reach the callback.
    service.Complete(AdShowResult::Finished);
    Step();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(result, VideoAdResult::Finished);
}

// A short timeline with no loading wait: skipping is allowed from 2 s, the ad runs until 5 s and
// then the end card has 3 s. The tests step by 2.0 or 5.0 to land on these points.
platform::VideoAdSettings QuickAds() {
    platform::VideoAdSettings s;
    s.loadDelaySeconds = 0;
    s.adSeconds = 5;
    s.skipAfterSeconds = 2;
    s.endCardSeconds = 3;
    return s;
}

TEST_F(VideoAdOverlayTest, SkipButtonComesAfterTheDelayOnRealTimeAndSkips) {
    platform::LocalVideoAdService service(QuickAds());
    Build(service);
    Step();
    ASSERT_TRUE(Open());
    Step();
    ASSERT_TRUE(Shown());
    // With game time stopped, a countdown fed by it would stay at 5. The falling numbers below
    // therefore show that real time is used.
    EXPECT_EQ(engine.timeScale(), 0) << "game time stands still under the ad";
    EXPECT_EQ(overlay->m_CountdownText->text(), "Ad ends in 5s");
    EXPECT_FALSE(SkipShown());
    // Before the delay a tap there lands on the ad's backdrop, not on anything below.
    EXPECT_EQ(UnderSkipButton(), nullptr);
    TapSkipButton();
    Step();
    EXPECT_TRUE(service.IsShowing());

    // The label shows what is left of the 5 seconds: 5 - 1 = 4 here, then 5 - 2 = 3, the moment at
    // which the skip delay of 2 s is also over.
    Step(1.0);
    EXPECT_EQ(overlay->m_CountdownText->text(), "Ad ends in 4s");
    Step(1.0);  // two seconds of real time since the show
    EXPECT_EQ(overlay->m_CountdownText->text(), "Ad ends in 3s");
    ASSERT_TRUE(SkipShown());
    EXPECT_EQ(UnderSkipButton(), overlay->m_SkipButton);
    // The ad's picture has its play button across the bottom fifth: nothing of ours lies there.
    EXPECT_EQ(engine.ui().pointers().HitTest({540, 1750}), nullptr);
    EXPECT_EQ(engine.ui().pointers().HitTest({900, 1750}), nullptr);

    TapSkipButton();
    // The tap ends the ad at once, before the next Step(). The result and the hidden overlay are
    // checked after that step.
    EXPECT_FALSE(service.IsShowing());
    Step();
    EXPECT_EQ(result, VideoAdResult::Skipped);
    EXPECT_FALSE(Shown());
    // The ad had set the scale to 0, so a skipped ad must give game time back as well.
    EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(VideoAdOverlayTest, EndCardOffersCloseWhichFinishesTheAd) {
    platform::LocalVideoAdService service(QuickAds());
    Build(service);
    Step();
    ASSERT_TRUE(Open());
    Step();
    // One step passes the skip time and the ad's end together, so the skip button must not be left
    // showing on the end card.
    Step(5.0);
    ASSERT_TRUE(Shown());
    // The parent is checked because hiding the text alone would leave its badge on screen.
    EXPECT_FALSE(overlay->m_CountdownText->gameObject().parent()->activeInHierarchy()) << "no empty badge";
    EXPECT_FALSE(SkipShown());
    EXPECT_TRUE(overlay->m_EndCardText->gameObject().activeInHierarchy());
    EXPECT_EQ(overlay->m_EndCardText->text(), "Thanks for watching!");
    ASSERT_TRUE(CloseShown());
    EXPECT_EQ(overlay->m_CloseText->text(), "Close");

    overlay->m_CloseButton->onClick.Invoke();
    Step();
    // Closing the end card counts as Finished, not Skipped, since the ad has run its full 5 s.
    EXPECT_EQ(result, VideoAdResult::Finished);
    EXPECT_FALSE(Shown());
}

TEST_F(VideoAdOverlayTest, EnterSkipsOnceSkippingIsAllowedAndClosesTheEndCard) {
    platform::LocalVideoAdService service(QuickAds());
    Build(service);
    auto* focus = engine.CreateObject("FocusNavigator")->AddComponent<FocusNavigator>();
    focus->m_Overlays = FocusOverlays();
    // The key stays down during a Step() so that the frame sees it, and is released afterwards so
    // that the next call is a new press.
    auto press = [&] {
        engine.input().KeyDown(engine::Key::Enter);
        Step();
        engine.input().KeyUp(engine::Key::Enter);
    };
    // Both rounds share one service and overlay, so the second also checks that an ad can open
    // again after a skipped one.
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skip" : "end card");
        result.reset();
        Step();
        ASSERT_TRUE(Open());
        Step();
        press();  // nothing to press yet
        EXPECT_TRUE(service.IsShowing());
        Step(skip ? 2.0 : 5.0);
        ASSERT_TRUE(skip ? SkipShown() : CloseShown());
        press();
        EXPECT_EQ(focus->focused(), skip ? static_cast<engine::Selectable*>(overlay->m_SkipButton)
                                         : static_cast<engine::Selectable*>(overlay->m_CloseButton));
        Step();
        EXPECT_EQ(result, skip ? VideoAdResult::Skipped : VideoAdResult::Finished);
        EXPECT_FALSE(Shown());
    }
}

// A text without a placeholder comes back unchanged and a repeated one is filled each time, so a
// translated label may leave the number out or use it twice.
TEST(FormatPlaceholder, ReplacesEveryPlaceholder) {
    EXPECT_EQ(FormatPlaceholder("Ad ends in {0}s", "5"), "Ad ends in 5s");
    EXPECT_EQ(FormatPlaceholder("{0}/{0}", "3"), "3/3");
    EXPECT_EQ(FormatPlaceholder("no number", "3"), "no number");
}

}  // namespace
}  // namespace vf

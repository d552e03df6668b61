/*
 * Ends a run by running its timer out and checks whether the continue offer or the results follow.
 * TimeOut plants an almost empty timer and steps one frame; the ad switch and the readiness of the
 * two videos have to be arranged before it. An open offer is left through its close button,
 * Escape, its four-second bar or AcceptOffer. After an accepted offer a showing video holds things
 * up until services.EndAd reports its result, while with ads switched off the continue comes
 * inside the press. A granted continue shows in the timer, the rope state and the countdown, a
 * refused one in the results.
 */
#include "engine/ui/image.h"
#include "game_ui/run_ui_fixture.h"

namespace {

using vf::VideoAdResult;

class GameContinue : public RunUiFixture {
protected:
    // Lets the run's timer run out in the next frame, at `meter`.
    void TimeOut(float meter) {
        // The run counts as started although nobody jumped, so the character still hangs on its
        // rope when the time is up.
        gm->m_IsStarted = true;
        gm->m_Meter = meter;
        // Small enough for the single Step below to use up.
        gm->m_Timer = 0.001f;
        Step();
    }
    void AcceptOffer() {
        Press(offer(), "RetryButton");
        ASSERT_TRUE(offer()->isRetry);
    }
};

// The offer needs a meter of at least 150, no earlier continue, and either valVideoID ready or ads
// switched off. A ready rewarded video alone is not enough, as the fourth row shows; in the fifth
// nothing is ready and the offer is still made.
TEST_F(GameContinue, TheOfferIsMadeOnceFromMeter150WhenAVideoIsAvailable) {
    struct Case {
        const char* name;
        float meter;
        bool retried;
        bool adsSwitch;
        bool videoReady;
        bool rewardedReady;
        bool offer;
    } cases[] = {
        {"below 150", 149.9f, false, true, true, true, false},
        {"at 150", 150, false, true, true, true, true},
        {"after a continue", 400, true, true, true, true, false},
        {"video not ready, rewarded ready", 150, false, true, false, true, false},
        {"ads switched off", 150, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        services.ads->m_IsVideoAdsEnable = c.adsSwitch;
        services.SetReady(vf::VideoAdManager::valVideoID, c.videoReady);
        services.SetReady(vf::VideoAdManager::valRewardedVideoID, c.rewardedReady);
        gm->isRetryed = c.retried;
        TimeOut(c.meter);
        EXPECT_EQ(offer()->gameObject().activeSelf(), c.offer);
        // One of the two dialogs opens, not both.
        EXPECT_EQ(results()->gameObject().activeSelf(), !c.offer);
        // The flag is set by the time-out itself: the row at 149.9 starts with false, gets no
        // offer and still ends with true.
        EXPECT_TRUE(gm->isRetryed);
        EXPECT_TRUE(Paused());
    }
}

TEST_F(GameContinue, LeftAloneTheOfferEndsAfterFourSecondsOfRealTimeWithTheResults) {
    services.SetBothReady(true);
    TimeOut(160);
    StepSeconds(2);
    // Two of the four seconds are gone, so half the bar is left. The game is paused meanwhile,
    // which is why the bar has to run on real time.
    EXPECT_NEAR(offer()->m_TimeBar->fillAmount(), 0.5f, 0.02f);
    EXPECT_FALSE(results()->gameObject().activeSelf());
    const double rest = StepUntil([&] { return results()->gameObject().activeSelf(); });
    EXPECT_NEAR(rest, 2.0, 0.05);
    // The last frame may carry the bar a little past zero, hence no test for equality.
    EXPECT_LE(offer()->m_TimeBar->fillAmount(), 0.0f);
    StepSeconds(0.3);
    EXPECT_FALSE(offer()->gameObject().activeSelf()) << "the offer closes under the results";
}

// One frame of 5 seconds is longer than the whole offer, so it must end in that frame. Waiting for
// the dialog to open first keeps this apart from the stall during opening.
TEST_F(GameContinue, AStallCountsFullyTowardTheFourSeconds) {
    services.SetBothReady(true);
    TimeOut(160);
    WaitOpen(offer());
    Step(5.0);
    EXPECT_TRUE(results()->gameObject().activeSelf());
}

TEST_F(GameContinue, AStallWhileTheOfferScalesInEndsTheRunOnceAndClosesTheOfferWhenItCan) {
    services.SetBothReady(true);
    TimeOut(160);
    ASSERT_TRUE(offer()->isOpening());
    Step(5.0);
    EXPECT_TRUE(results()->gameObject().activeSelf());
    // Five more seconds outlast the bar's four: a bar still counting under the results would end
    // the run again and add a second event.
    StepSeconds(5);
    EXPECT_FALSE(offer()->gameObject().activeSelf());
    EXPECT_EQ(services.events().size(), 1u) << "one GameEnd";
    EXPECT_EQ(data->GetGold(), gm->m_Gold);
}

TEST_F(GameContinue, DecliningGivesTheResults) {
    services.SetBothReady(true);
    TimeOut(160);
    Press(offer(), "CloseButton");
    EXPECT_TRUE(results()->gameObject().activeSelf());
    EXPECT_EQ(services.adsShown(), 0);
}

TEST_F(GameContinue, EscapeDeclinesAsTheCloseButtonDoes) {
    services.SetBothReady(true);
    TimeOut(160);
    WaitOpen(offer());
    // The key is held across one Step so that a frame sees it down.
    engine.input().KeyDown(engine::Key::Escape);
    Step();
    engine.input().KeyUp(engine::Key::Escape);
    EXPECT_TRUE(results()->gameObject().activeSelf());
    EXPECT_EQ(services.adsShown(), 0);
    StepSeconds(1);
    EXPECT_FALSE(offer()->gameObject().activeSelf());
}

// Both results are granted the same continue. Everything from EndAd to the countdown check is read
// without a Step between, so the continue has to be complete when EndAd returns; only the closing
// of the offer and the countdown take frames.
TEST_F(GameContinue, AWatchedOrSkippedVideoContinuesWithFifteenSecondsAfterTheCountdown) {
    for (VideoAdResult result : {VideoAdResult::Finished, VideoAdResult::Skipped}) {
        SCOPED_TRACE(static_cast<int>(result));
        StartRun();
        services.SetBothReady(true);
        TimeOut(160);
        AcceptOffer();
        ASSERT_TRUE(services.adShowing());
        // Taken after the press, since opening and pressing already use some of the bar. Two
        // seconds more would cost it half its length if it still ran.
        const float barAtPress = offer()->m_TimeBar->fillAmount();
        StepSeconds(2);
        EXPECT_FLOAT_EQ(offer()->m_TimeBar->fillAmount(), barAtPress)
            << "the bar freezes while the video plays";
        // Makes sure the later check that the character is off the rope sees a change made by the
        // continue.
        ASSERT_TRUE(player().isOnRope());
        services.EndAd(result);
        EXPECT_FLOAT_EQ(gm->m_Timer, 15);
        EXPECT_TRUE(gm->m_IsControlEnable);
        EXPECT_FALSE(player().isOnRope());
        // Through the countdown the HUD already shows the continued run: a character in the air
        // and fifteen of thirty seconds.
        EXPECT_EQ(ui->m_JumpGrabKind, vf::GameBaseUI::JumpGrabKind::GrabButton);
        EXPECT_FLOAT_EQ(ui->m_TimerBar->fillAmount(), 0.5f);
        EXPECT_TRUE(player().isGod());
        EXPECT_TRUE(countdown()->gameObject().activeSelf());
        StepSeconds(0.3);
        EXPECT_FALSE(offer()->gameObject().activeSelf());
        EXPECT_TRUE(Paused());
        // m_IsStopped stays set through the countdown and clears when the run resumes.
        StepUntil([&] { return !gm->m_IsStopped; });
        EXPECT_EQ(engine.timeScale(), 1);
        EXPECT_FALSE(results()->gameObject().activeSelf());
        EXPECT_TRUE(gm->m_IsStarted);
        StepSeconds(1);
        EXPECT_NEAR(gm->m_Timer, 14, 0.05f);

        gm->m_Timer = 0.001f;  // the second time-out goes straight to the results
        Step();
        EXPECT_TRUE(results()->gameObject().activeSelf());
        EXPECT_FALSE(offer()->gameObject().activeSelf());
    }
}

// valVideoID gets the offer made, valRewardedVideoID decides whether accepting it shows a video.
// With the second not ready the results come inside the press, with no EndAd to wait for.
TEST_F(GameContinue, AFailedOrUnavailableVideoGivesTheResultsOverTheFrozenOffer) {
    struct Case {
        const char* name;
        bool rewardedReady;
    } cases[] = {{"the video fails", true}, {"no rewarded video ready", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        services.SetReady(vf::VideoAdManager::valVideoID, true);
        services.SetReady(vf::VideoAdManager::valRewardedVideoID, c.rewardedReady);
        TimeOut(160);
        AcceptOffer();
        if (c.rewardedReady) {
            EXPECT_FALSE(results()->gameObject().activeSelf());
            services.EndAd(VideoAdResult::Failed);
        }
        EXPECT_TRUE(results()->gameObject().activeSelf());
        EXPECT_LE(gm->m_Timer, 0.0f) << "no continue";
        // Longer than the bar's four seconds, so a bar that had started again would have closed
        // the offer by now.
        StepSeconds(5);
        EXPECT_TRUE(offer()->gameObject().activeSelf()) << "the offer stays frozen beneath the results";
        EXPECT_FALSE(countdown()->gameObject().activeSelf());
        EXPECT_TRUE(Paused());
    }
}

TEST_F(GameContinue, WithAdsSwitchedOffTheContinueIsGrantedInsideThePress) {
    services.ads->m_IsVideoAdsEnable = false;
    TimeOut(160);
    AcceptOffer();
    EXPECT_FLOAT_EQ(gm->m_Timer, 15);
    EXPECT_TRUE(countdown()->gameObject().activeSelf());
    EXPECT_EQ(services.adsShown(), 0);
}

TEST_F(GameContinue, TheOfferIsTranslated) {
    EXPECT_EQ(offer()->m_ExplainText->text(), data->GetCurrentTranslation("GameRetryPopup_ExplainText"));
    EXPECT_EQ(offer()->m_ButtonText->text(), data->GetCurrentTranslation("GameRetryPopup_ButtonText"));
    // The comparisons above would also hold if the lookup gave back the bare key; this one would
    // not.
    EXPECT_NE(offer()->m_ButtonText->text(), "GameRetryPopup_ButtonText");
}

}  // namespace

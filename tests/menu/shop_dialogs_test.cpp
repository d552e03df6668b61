// The shop's free gold, its countdown and the gold-received dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "menu/main_base_ui.h"
#include "menu/main_exit_popup.h"
#include "menu/main_shop_gold_popup.h"
#include "menu/main_shop_popup.h"
#include "menu/menu_fixture.h"
#include "services/video_ad_overlay.h"

namespace vf::test {
namespace {

// Drives the shop through taps on named elements. The accessors ask instance() at every call
// instead of keeping a reference, because some tests shut the engine down and build the menu again
// within one body.
class ShopDialogsTest : public MenuFixture {
protected:
    MainShopPopup& Shop() const { return *MainShopPopup::instance(); }
    MainShopGoldPopup& GoldDialog() const { return *MainShopGoldPopup::instance(); }
    DataManager& Data() const { return *DataManager::instance(); }
    // A fixed wait, not a poll: the popups must finish scaling within 20 frames, or the next tap
    // falls into the animation and has no effect.
    void WaitForAnimations() { StepFrames(20); }
    // A fresh install (free gold ready) with the shop open.
    void OpenShop() {
        BuildMenu();
        Step();
        ASSERT_TRUE(Tap("ShopButton"));
        WaitForAnimations();
        ASSERT_TRUE(Shop().gameObject().activeSelf());
    }
    bool CountdownShown() const { return Shop().m_FreeGoldTimer->gameObject().activeSelf(); }
    const std::string& Countdown() const { return Shop().m_FreeGoldTimer->text(); }
};

TEST(ShopCountdown, MinutesAndSecondsWithoutLeadingZeros) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The fraction of a second is cut off, not rounded: 599.99 becomes 599, which is 9 minutes and
    // 59 seconds, while rounding would give "10:0". Seconds are not padded, so 65 reads "1:5".
    // Anything under one second already reads "0:0".
    const Case cases[] = {{600, "10:0"}, {599.99f, "9:59"}, {65, "1:5"}, {60, "1:0"},
                          {5, "0:5"},    {0.5f, "0:0"},     {0, "0:0"}};
    for (const Case& c : cases) EXPECT_EQ(MainShopPopup::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(ShopDialogsTest, FreeGoldPaysOnceAndTheCountdownRunsFromTenMinutesToNothing) {
    OpenShop();
    EXPECT_TRUE(Shop().isFreeGoldEnable());
    EXPECT_FALSE(CountdownShown()) << "free gold is ready on a fresh install";
    EXPECT_TRUE(MainBaseUI::instance()->m_FreeGold->activeSelf());

    ASSERT_TRUE(Tap("FreeGoldButton"));  // with ads off the video reports Finished at once
    EXPECT_EQ(Data().GetGold(), 450);
    EXPECT_FALSE(MainBaseUI::instance()->m_FreeGold->activeSelf()) << "the home badge follows";
    ASSERT_TRUE(GoldDialog().gameObject().activeSelf());
    EXPECT_EQ(GoldDialog().m_Text->text(), "You got 450 gold!");

    // Frame by frame: 10:0 at most once, then 9:59 and down.
    std::vector<std::string> seen;
    // Only changes of the text are recorded. The first frame may still show the full 600 seconds;
    // as soon as a little time is taken off, the text is "9:59", so two entries are the most these
    // few frames may give.
    for (int i = 0; i < 5; ++i) {
        Step();
        ASSERT_TRUE(CountdownShown());
        if (seen.empty() || seen.back() != Countdown()) seen.push_back(Countdown());
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "9:59");
    EXPECT_LE(seen.size(), 2U);
    if (seen.size() == 2) {
        EXPECT_EQ(seen.front(), "10:0");
    }
    EXPECT_FALSE(Shop().m_FreeGoldButton->interactable());
    EXPECT_FALSE(Shop().isFreeGoldEnable());

    // Down to the last second, then free gold is back within one frame of the timer's end.
    while (Data().freeGoldTimer() >= 1) {
        // Going from 600 seconds to below 1 takes roughly 6000 of these frames, and a larger step
        // would not shorten it.
        Step(0.1);  // frames longer than 0.1 s count as 0.1 s
        ASSERT_TRUE(CountdownShown());
    }
    Step();
    ASSERT_TRUE(CountdownShown());
    // Less than a second is left, so the text is already "0:0", yet the countdown stays visible
    // until free gold is really back.
    EXPECT_EQ(Countdown(), "0:0");
    while (!Data().isFreeGold()) {
        Step(0.1);
        // Asked again because the Step above may have ended the timer. In that frame the countdown
        // may be shown or hidden; the Step after the loop gives the shop its one frame to catch
        // up.
        if (!Data().isFreeGold()) {
            EXPECT_TRUE(CountdownShown());
        }
    }
    Step();
    EXPECT_FALSE(CountdownShown());
    EXPECT_TRUE(Shop().isFreeGoldEnable());
    EXPECT_TRUE(Shop().m_FreeGoldButton->interactable());
    EXPECT_TRUE(MainBaseUI::instance()->m_FreeGold->activeSelf());
}

TEST_F(ShopDialogsTest, AnyVideoResultButFailedPaysAndAFailedOneLeavesFreeGoldAvailable) {
    // A gold of 0 also stands for "nothing paid": the dialog must then stay closed and free gold
    // stay available, which the checks below derive from this one number.
    struct Case {
        const char* what;
        platform::AdShowResult result;
        int gold;
    };
    const Case cases[] = {
        {"finished", platform::AdShowResult::Finished, 450},
        {"skipped", platform::AdShowResult::Skipped, 450},
        {"failed", platform::AdShowResult::Failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh install. Without clearing the preferences and their file, the
        // 450 gold and the running countdown of the "finished" case would carry over into
        // "skipped".
        engine.Shutdown();
        prefs.reset();
        std::filesystem::remove(prefsPath);
        // Starts a new request list, so the count of 1 below belongs to this case alone. Readiness
        // has to be set again after it.
        ads = {};
        ads.SetReady(VideoAdManager::valRewardedVideoID, true);
        videoAdsEnable = true;
        OpenShop();
        ASSERT_TRUE(Tap("FreeGoldButton", 1));
        ASSERT_TRUE(Tap("FreeGoldButton", 2));  // a second finger in the same frame asks for nothing
        EXPECT_EQ(ads.requests().size(), 1U);
        // The result comes only when the test gives it, so both taps above fall before the video
        // has ended.
        ads.Complete(c.result);
        WaitForAnimations();
        EXPECT_EQ(Data().GetGold(), c.gold);
        EXPECT_EQ(GoldDialog().gameObject().activeSelf(), c.gold > 0);
        EXPECT_EQ(Data().isFreeGold(), c.gold == 0);
        EXPECT_EQ(Shop().isFreeGoldEnable(), c.gold == 0);
    }
}

TEST_F(ShopDialogsTest, NoVideoReadyLeavesTheButtonAsItIs) {
    videoAdsEnable = true;  // and nothing ready
    OpenShop();
    ASSERT_TRUE(Tap("FreeGoldButton"));
    WaitForAnimations();
    EXPECT_EQ(Data().GetGold(), 0);
    EXPECT_TRUE(Shop().isFreeGoldEnable());
    ads.SetReady(VideoAdManager::valRewardedVideoID, true);
    ASSERT_TRUE(Tap("FreeGoldButton"));
    // One request, not two, also shows that the first press, with no video ready, asked for
    // nothing.
    EXPECT_EQ(ads.requests().size(), 1U) << "pressing again later works";
}

TEST_F(ShopDialogsTest, TheGoldDialogReadsItsFormatAtEveryOpeningAndOfferwallRewardsUseIt) {
    OpenShop();
    // Calls the reward handler directly, without an offerwall, and expects the same dialog that
    // free gold uses.
    Shop().OnOfferwallReward(120);
    EXPECT_EQ(Data().GetGold(), 120);
    EXPECT_EQ(GoldDialog().m_Text->text(), "You got 120 gold!");
    WaitForAnimations();
    ASSERT_TRUE(Tap("GoldOkButton"));
    WaitForAnimations();
    EXPECT_FALSE(GoldDialog().gameObject().activeSelf());

    // Changed while the dialog is closed. The Japanese text starts with the number, so the whole
    // format has to be read anew at Open, not just the amount replaced.
    Data().settingLanaguage(valLanguageJapanese);
    GoldDialog().Open(450);
    EXPECT_EQ(GoldDialog().m_Text->text(), "450ゴールドを獲得しました！");
    EXPECT_EQ(GoldDialog().m_YesText->text(), "OK");
}

TEST_F(ShopDialogsTest, TapsWhileTheShopScalesInOrOutTakeNoFreeGold) {
    struct Case {
        const char* what;
        bool closing;
    };
    for (const Case c : {Case{"opening", false}, Case{"closing", true}}) {
        SCOPED_TRACE(c.what);
        engine.Shutdown();
        prefs.reset();
        std::filesystem::remove(prefsPath);
        BuildMenu();
        Step();
        ASSERT_TRUE(Tap("ShopButton"));
        // One frame leaves the shop still scaling in. The closing case waits that out, taps the
        // close button and again runs a single frame, so its shop is still scaling out at the free
        // gold tap.
        Step();
        if (c.closing) {
            WaitForAnimations();
            ASSERT_TRUE(Tap("ShopCloseButton"));
            Step();
        }
        // A true result does not mean that the button acted: it is required here although no gold
        // may be paid.
        ASSERT_TRUE(Tap("FreeGoldButton"));
        WaitForAnimations();
        EXPECT_EQ(Data().GetGold(), 0);
        EXPECT_FALSE(GoldDialog().gameObject().activeSelf());
    }
}

TEST_F(ShopDialogsTest, TheBackKeyWhileTheVideoShowsReachesNoDialogUnderIt) {
    ads.SetReady(VideoAdManager::valRewardedVideoID, true);
    videoAdsEnable = true;
    {
        // The overlay gets the same fake ads object that the test completes later, so its screen
        // follows that video.
        engine::Engine::Construction construction(engine);
        BuildVideoAdOverlay(engine, &ads);
    }
    OpenShop();
    ASSERT_TRUE(Tap("FreeGoldButton"));
    Step();
    // Makes sure the video screen is really up; otherwise the key presses below would not test
    // what it holds back.
    ASSERT_TRUE(VideoAdOverlay::instance()->m_Screen->activeInHierarchy());
    // Escape, twice, to get out of the video: the shop under it stays, no exit question opens.
    for (int i = 0; i < 2; ++i) {
        PressEscape();
        WaitForAnimations();
    }
    EXPECT_TRUE(Shop().gameObject().activeSelf());
    EXPECT_FALSE(MainExitPopup::instance()->gameObject().activeSelf());

    ads.Complete(platform::AdShowResult::Finished);
    WaitForAnimations();
    EXPECT_EQ(Data().GetGold(), 450);
    ASSERT_TRUE(GoldDialog().gameObject().activeSelf());
    // One press closes only the gold dialog on top; the shop under it must stay open.
    PressEscape();  // the video has gone: the key is the dialogs' again
    WaitForAnimations();
    EXPECT_FALSE(GoldDialog().gameObject().activeSelf());
    EXPECT_TRUE(Shop().gameObject().activeSelf());
}

}  // namespace
}  // namespace vf::test

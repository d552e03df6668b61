/*
 * Pauses a run and follows the ways out of the retire dialog: Yes leads to the results, while No
 * or Escape starts a countdown from 3 that ends in the resumed run. During the countdown the time
 * scale is 0 and m_IsStopped is set, so the countdown itself runs on real time. PauseAndDecline
 * stops at the first sight of digit 3, and CountdownSeconds has to follow directly, since it
 * expects the digits 3, 2 and 1 in full. A jump pressed meanwhile stays latched until the loop
 * runs again.
 */
#include "game_ui/run_ui_fixture.h"

namespace {

class GamePause : public RunUiFixture {
protected:
    // Starts the run with a jump so that the character, the timer and the meter all move.
    void StartMoving() {
        // The tap is only latched; the frames stepped next carry it out.
        TapJump();
        StepSeconds(0.2);
    }
    void PauseAndDecline() {
        TapPause();
        ASSERT_TRUE(Paused());
        ASSERT_TRUE(retire()->gameObject().activeSelf());
        Press(retire(), "NoButton");
        // The digit does not appear with the press itself, so frames are stepped until it does. It
        // is asserted once more below, so a countdown that never came up fails there.
        StepUntil([&] { return countdown()->shownDigit() == 3; }, 1);
        ASSERT_EQ(countdown()->shownDigit(), 3);
    }
    // Real seconds from now until the run resumes, checking that nothing moves meanwhile.
    double CountdownSeconds() {
        // The state to hold still. It is compared exactly, without a tolerance, because a stopped
        // run may not drift at all.
        const engine::Vec3 at = player().gameObject().localPosition();
        const float timer = gm->m_Timer;
        const float meter = gm->m_Meter;
        std::vector<int> digits;
        const double took = StepUntil([&] {
            const int d = countdown()->shownDigit();
            // Notes a digit only when it changes and skips 0, which stands for no digit: frames
            // showing 3, 3, 2, 2, 1 give {3, 2, 1}.
            if (d != 0 && (digits.empty() || digits.back() != d)) digits.push_back(d);
            // Must come before the checks below, as in the frame of the resume the time scale is
            // already back at 1.
            if (!gm->m_IsStopped) return true;
            EXPECT_EQ(engine.timeScale(), 0);
            EXPECT_EQ(player().gameObject().localPosition().y, at.y);
            EXPECT_EQ(gm->m_Timer, timer);
            EXPECT_EQ(gm->m_Meter, meter);
            return false;
        });
        EXPECT_EQ(digits, (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(engine.timeScale(), 1);
        EXPECT_FALSE(countdown()->gameObject().activeSelf());
        return took;
    }
};

TEST_F(GamePause, DecliningGivesAThreeSecondCountdownOnRealTimeWhileNothingMoves) {
    StartMoving();
    PauseAndDecline();
    EXPECT_NEAR(CountdownSeconds(), 3.0, 0.1);
    const float timer = gm->m_Timer;
    StepSeconds(1);
    EXPECT_NEAR(gm->m_Timer, timer - 1, 0.05f) << "the run goes on";
}

// The second round shows that a finished countdown leaves nothing behind that shortens the next.
TEST_F(GamePause, TwoDeclinesInARowGiveTwoFullCountdowns) {
    StartMoving();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PauseAndDecline();
        EXPECT_NEAR(CountdownSeconds(), 3.0, 0.1);
    }
}

// Escape does three different things here: it opens the dialog, then declines it, then does
// nothing. The third comes 1.2 seconds into the countdown, with 1.8 left, so the digit must read 2
// and the run must stay paused.
TEST_F(GamePause, EscapeDeclinesButCannotCutTheCountdownShort) {
    StartMoving();
    engine.input().KeyDown(engine::Key::Escape);
    Step();
    engine.input().KeyUp(engine::Key::Escape);
    ASSERT_TRUE(retire()->gameObject().activeSelf()) << "Escape with no dialog opens the retire dialog";
    WaitOpen(retire());
    engine.input().KeyDown(engine::Key::Escape);
    Step();
    engine.input().KeyUp(engine::Key::Escape);
    StepUntil([&] { return countdown()->shownDigit() == 3; }, 1);
    ASSERT_EQ(countdown()->shownDigit(), 3);
    StepSeconds(1.2);
    engine.input().KeyDown(engine::Key::Escape);
    Step();
    engine.input().KeyUp(engine::Key::Escape);
    EXPECT_EQ(countdown()->shownDigit(), 2);
    EXPECT_FALSE(retire()->gameObject().activeSelf());
    EXPECT_TRUE(Paused());
}

TEST_F(GamePause, PauseDuringTheCountdownEndsItAndOpensTheRetireDialog) {
    StartMoving();
    PauseAndDecline();
    // Half of the three seconds is gone. A countdown that merely carried on after the second
    // decline would not show 3 again.
    StepSeconds(1.5);
    ASSERT_EQ(countdown()->shownDigit(), 2);
    TapPause();  // the countdown lets pointers through to the HUD
    EXPECT_FALSE(countdown()->gameObject().activeSelf());
    EXPECT_TRUE(retire()->gameObject().activeSelf());
    EXPECT_TRUE(Paused());
    StepSeconds(1);
    EXPECT_TRUE(Paused());
    Press(retire(), "NoButton");
    StepUntil([&] { return countdown()->shownDigit() == 3; }, 1);
    EXPECT_EQ(countdown()->shownDigit(), 3) << "a fresh countdown from 3";
    EXPECT_NEAR(CountdownSeconds(), 3.0, 0.1);
}

// There is no StartMoving here: the character has to hang on its rope so that the latched jump can
// be seen leaving it.
TEST_F(GamePause, APressLatchedWhileStoppedIsCarriedOutAfterTheResume) {
    PauseAndDecline();
    TapJump();  // during the countdown
    StepSeconds(1);
    EXPECT_TRUE(player().isOnRope());
    EXPECT_TRUE(ui->m_IsJumpGrabButtonClick);
    StepUntil([&] { return !gm->m_IsStopped; });
    EXPECT_TRUE(player().isOnRope()) << "the countdown ends after the loop's step of its frame";
    Step();
    EXPECT_FALSE(player().isOnRope());
    EXPECT_TRUE(gm->m_IsStarted);
}

TEST_F(GamePause, YesGivesTheResultsWithTheRunsMeterAndGoldAndNoOffer) {
    services.SetBothReady(true);
    gm->m_Meter = 212.5f;  // past the continue threshold: giving up still makes no offer
    gm->GetItemGold(9);
    TapPause();
    EXPECT_EQ(vf::PopupManager::instance()->openPopupCount(), 1);
    Press(retire(), "YesButton");
    StepUntil([&] { return !retire()->gameObject().activeSelf(); }, 1);
    EXPECT_TRUE(results()->gameObject().activeSelf());
    EXPECT_FALSE(offer()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(results()->gameMeter, 212.5f);
    EXPECT_EQ(results()->gameGold, 9);
    // The results keep 212.5 but show whole meters, cut and not rounded.
    EXPECT_EQ(Digits(results()->m_Meter), "212");
    EXPECT_TRUE(Paused());
    // gameGold holds 9 at once, while the digits climb to it and need this time to arrive.
    StepSeconds(2);
    EXPECT_EQ(Digits(results()->m_Gold), "9") << "counted up";
    EXPECT_FALSE(countdown()->gameObject().activeSelf());
}

TEST_F(GamePause, TheRetireDialogIsTranslated) {
    // English has to come last: the literal text and the language checked after the loop depend on
    // it.
    for (int language : {vf::valLanguageKorean, vf::valLanguageJapanese, vf::valLanguageEnglish}) {
        data->settingLanaguage(language);
        // Called after the switch and before the texts are read, with the dialog never opened: its
        // texts must follow the language while it is closed.
        vf::PopupManager::instance()->UpdateLanguage();
        EXPECT_EQ(retire()->m_ExplainText->text(),
                  data->GetCurrentTranslation("GameRetirePopup_ExplainText"));
        EXPECT_EQ(retire()->m_YesText->text(), data->GetCurrentTranslation("GameRetirePopup_YesText"));
        EXPECT_EQ(retire()->m_NoText->text(), data->GetCurrentTranslation("GameRetirePopup_NoText"));
    }
    EXPECT_EQ(retire()->m_NoText->text(), "Keep Going");
    EXPECT_EQ(retire()->m_YesText->language(), engine::TextLanguage::English);
}

}  // namespace

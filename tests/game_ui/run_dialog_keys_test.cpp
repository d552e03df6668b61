// The run's dialogs by keyboard and pad: the default focus, Tab and the arrows, Escape, and keys that
// come while a dialog scales in or out or in the frame of a tap.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/ui/button.h"
#include "framework/focus_navigator.h"
#include "game_ui/run_ui_fixture.h"
#include "services/video_ad_manager.h"
#include "support/case_name.h"

namespace {

// Feeds keys to the open dialog and reads back which button has the focus. The helpers press
// through the engine's input, so a key takes the same path as a player's.
class RunDialogKeys : public RunUiFixture {
protected:
    vf::FocusNavigator& Focus() const {
        return *vf::PopupManager::instance()
                    ->gameObject()
                    .FindChild("FocusNavigator")
                    ->GetComponent<vf::FocusNavigator>();
    }
    // Gives an empty name when nothing has the focus.
    std::string Focused() const {
        const engine::Selectable* s = Focus().focused();
        return s ? s->gameObject().name() : "";
    }
    // The step comes between press and release so that a frame sees the key down. No frame runs
    // after the release; a test that needs one steps itself.
    void PressKey(engine::Key key) {
        engine.input().KeyDown(key);
        Step();
        engine.input().KeyUp(key);
    }
    // Opens the dialog and waits until it takes key presses.
    void Settle(const vf::Popup* popup) {
        WaitOpen(popup);
        // A dialog ignores keys for a short while after it has opened, so being open is not
        // enough. These 18 frames outlast that time.
        StepSeconds(0.3);
    }
    // Leaves so little on the timer that the single step runs it out, which ends the run by time.
    void TimeOut(float meter) {
        gm->m_IsStarted = true;
        gm->m_Meter = meter;
        gm->m_Timer = 0.001f;
        Step();
    }
    // The offer is replaced before the dialog settles, so the focus order does not depend on the
    // random pick. Without gold neither button is touched, and both stay hidden.
    void EndRun(int gold) {
        gm->m_Meter = 5;
        gm->m_Gold = gold;
        gm->OpenScorePopup();
        if (gold > 0) {  // the double offer, not the quadruple
            results()->m_DoubleButton->gameObject().SetActive(true);
            results()->m_QuadButton->gameObject().SetActive(false);
        }
        Settle(results());
    }
    // The same source also plays the opening sound, so tests compare with a count taken once the
    // dialog has begun to open.
    int DialogClicks() const { return retire()->m_OpenSound->playCount(); }

public:
    // The openers are public because the case table takes their addresses from outside the class.
    vf::Popup* OpenRetire() {
        TapPause();
        return retire();
    }
    vf::Popup* OpenOffer() {
        services.SetBothReady(true);
        TimeOut(160);
        return offer();
    }
    vf::Popup* OpenResultsWithGold() {
        EndRun(10);
        return results();
    }
    vf::Popup* OpenResultsWithoutGold() {
        EndRun(0);
        return results();
    }
};

struct DialogCase {
    const char* name;
    vf::Popup* (RunDialogKeys::*open)();
    std::vector<std::string> tabRound;  // from the default, round to it again
};
// GoogleTest finds this by name and prints the case's name instead of its raw bytes.
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

class RunDialogFocus : public RunDialogKeys, public testing::WithParamInterface<DialogCase> {};

TEST_P(RunDialogFocus, OpensOnItsDefaultAndTabGoesRoundInReadingOrder) {
    Settle((this->*GetParam().open)());
    EXPECT_FALSE(Focus().isRingShown()) << "no ring before a key";
    std::vector<std::string> round{Focused()};
    PressKey(engine::Key::Tab);  // the first key only shows the focus
    EXPECT_TRUE(Focus().isRingShown());
    EXPECT_EQ(Focused(), round.front());
    // At the start the list holds one name, so its front and back are equal; the size test keeps
    // the loop from ending there. For the retire dialog it goes No, Yes, No and stops. The limit
    // of 10 ends a round that never returns to its start, and the comparison below then fails.
    for (size_t i = 0; i < 10 && (round.size() == 1 || round.back() != round.front()); ++i) {
        PressKey(engine::Key::Tab);
        round.push_back(Focused());
    }
    EXPECT_EQ(round, GetParam().tabRound);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, RunDialogFocus,
    testing::Values(DialogCase{"retire", &RunDialogKeys::OpenRetire, {"NoButton", "YesButton", "NoButton"}},
                    DialogCase{"continue offer",
                               &RunDialogKeys::OpenOffer,
                               {"RetryButton", "CloseButton", "RetryButton"}},
                    DialogCase{"results with a video offer",
                               &RunDialogKeys::OpenResultsWithGold,
                               {"RetryButton", "BackButton", "DoubleButton", "ShareButton", "RetryButton"}},
                    DialogCase{"results without gold",
                               &RunDialogKeys::OpenResultsWithoutGold,
                               {"RetryButton", "BackButton", "ShareButton", "RetryButton"}}),
    vf::test::CaseName{});

// Each row starts from the focus the row before it left, so the order of the rows matters. The
// list ends on RetryButton, from where the pad's Up must reach ShareButton.
TEST_F(RunDialogKeys, ArrowsAndThePadsDpadMoveToTheNearestButtonThatWay) {
    EndRun(10);
    struct Move {
        engine::Key key;
        const char* to;
    } moves[] = {
        {engine::Key::Up, "RetryButton"},  // shows the focus
        {engine::Key::Up, "ShareButton"},   {engine::Key::Up, "DoubleButton"},
        {engine::Key::Up, "DoubleButton"},  // nothing above: it stays
        {engine::Key::Down, "ShareButton"}, {engine::Key::Down, "RetryButton"},
        {engine::Key::Right, "BackButton"}, {engine::Key::Right, "BackButton"},
        {engine::Key::Left, "RetryButton"},
    };
    for (const Move& m : moves) {
        PressKey(m.key);
        EXPECT_EQ(Focused(), m.to) << "after key " << static_cast<int>(m.key);
    }
    engine.input().PadKey(engine::Key::Up, true);  // the d-pad holds the arrow keys
    Step();
    engine.input().PadKey(engine::Key::Up, false);
    EXPECT_EQ(Focused(), "ShareButton");
}

// No Tab comes first: unlike Tab, whose first press only shows the ring, these keys act at once on
// the default button, which is No. The pad's button arrives as Space.
TEST_F(RunDialogKeys, EnterSpaceAndThePadsSouthButtonPressTheFocusedButtonOnceAsATapDoes) {
    const std::vector<std::function<void(engine::Input&, bool)>> presses = {
        [](engine::Input& in, bool down) {
            down ? in.KeyDown(engine::Key::Enter) : in.KeyUp(engine::Key::Enter);
        },
        [](engine::Input& in, bool down) {
            down ? in.KeyDown(engine::Key::Space) : in.KeyUp(engine::Key::Space);
        },
        [](engine::Input& in, bool down) { in.PadKey(engine::Key::Space, down); },
    };
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(i);
        StartRun();
        TapPause();
        Settle(retire());
        const int clicks = DialogClicks();
        presses[i](engine.input(), true);
        Step();
        presses[i](engine.input(), false);
        EXPECT_EQ(DialogClicks(), clicks + 1) << "one click";
        StepSeconds(0.5);
        EXPECT_TRUE(countdown()->gameObject().activeSelf()) << "No leads to the countdown";
        EXPECT_FALSE(results()->gameObject().activeSelf());
        // Longer than the countdown's three ticks a second apart, so the run must be going again.
        StepSeconds(4);
        EXPECT_FALSE(Paused());
    }
}

// Covers three stretches in which keys must do nothing: scaling in, the moment after opening, and
// scaling out. The click count is taken after the opening sound, so only an answer can raise it.
TEST_F(RunDialogKeys, KeysWhileTheDialogScalesInOrOutOrRightAfterItOpensPressNothing) {
    TapPause();
    const int clicks = DialogClicks();
    ASSERT_TRUE(retire()->isOpening());
    PressKey(engine::Key::Enter);
    ASSERT_TRUE(retire()->isOpening());
    PressKey(engine::Key::Space);
    WaitOpen(retire());
    PressKey(engine::Key::Enter);  // the dialog has only just opened: a key meant for the run
    EXPECT_EQ(DialogClicks(), clicks);
    EXPECT_FALSE(retire()->isAnswered());

    StepSeconds(0.3);
    PressKey(engine::Key::Tab);  // the early Enter showed the focus on No: Tab moves it to Yes
    PressKey(engine::Key::Enter);
    ASSERT_TRUE(retire()->isClosing());
    // With the dialog closing, Left and Enter would reach No and answer a second time. One click
    // and a hidden countdown show that only Yes counted.
    PressKey(engine::Key::Enter);
    PressKey(engine::Key::Left);
    PressKey(engine::Key::Enter);
    EXPECT_EQ(DialogClicks(), clicks + 1);
    StepSeconds(0.5);
    EXPECT_TRUE(results()->gameObject().activeSelf()) << "Yes gave up the run";
    EXPECT_FALSE(countdown()->gameObject().activeSelf());
}

TEST_F(RunDialogKeys, ATapAndAKeyInOneFrameAnswerOnce) {
    TapPause();
    Settle(retire());
    const int clicks = DialogClicks();
    // The tap is fed without a step, so Enter falls in the same frame. If both counted, there
    // would be two clicks, and No would bring up the countdown beside the results.
    Tap(InFrame(retire(), "YesButton"));  // the focus is on No
    engine.input().KeyDown(engine::Key::Enter);
    Step();
    engine.input().KeyUp(engine::Key::Enter);
    EXPECT_EQ(DialogClicks(), clicks + 1);
    StepSeconds(0.5);
    EXPECT_TRUE(results()->gameObject().activeSelf());
    EXPECT_FALSE(countdown()->gameObject().activeSelf());
}

TEST_F(RunDialogKeys, APointerPressHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    TapPause();
    Settle(retire());
    PressKey(engine::Key::Tab);
    // The first Tab only showed the ring on No; this one moves it to Yes.
    PressKey(engine::Key::Tab);
    ASSERT_EQ(Focused(), "YesButton");
    ASSERT_TRUE(Focus().isRingShown());
    // The point lies off the dialog's buttons, so the press hides the ring without answering.
    engine.ui().pointers().Feed(engine::PointerEvent::Down(engine::kMousePointerId, {540, 100}));
    Step();
    EXPECT_FALSE(Focus().isRingShown());
    engine.ui().pointers().Feed(engine::PointerEvent::Up(engine::kMousePointerId, {540, 100}));
    Step();
    // Like the first Tab, this key only brings the ring back, so the focus stays on Yes.
    PressKey(engine::Key::Right);
    EXPECT_TRUE(Focus().isRingShown());
    EXPECT_EQ(Focused(), "YesButton");
    EXPECT_FALSE(retire()->isAnswered());
}

TEST_F(RunDialogKeys, EscapeOnTheResultsGoesBackToTheMenuButNotWhileARewardVideoPlays) {
    engine.scenes().Register("MainScene", [](engine::Engine& e) { e.CreateObject("Menu"); });
    EndRun(10);
    services.SetReady(vf::VideoAdManager::valRewardedVideoID, true);
    Tap(InFrame(results(), "DoubleButton"));
    ASSERT_TRUE(services.adShowing());
    PressKey(engine::Key::Escape);
    // Together with the step inside PressKey this makes three frames, one more than the menu gets
    // to load after the ad, so a wrongly accepted Escape would be seen.
    StepFrames(2);
    EXPECT_EQ(engine.scenes().FindScene("MainScene"), nullptr);
    services.EndAd(vf::VideoAdResult::Finished);
    PressKey(engine::Key::Escape);
    Step();
    EXPECT_NE(engine.scenes().FindScene("MainScene"), nullptr);
}

}  // namespace

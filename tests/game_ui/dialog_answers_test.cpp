// Every dialog that ends or continues a run answers at most once per opening, whatever the fingers
// do while it scales in, while it scales out, or all at once in one frame: the run ends once (one
// "GameEnd", the gold banked once) or goes on, never both.
#include <algorithm>
#include <ostream>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/pointer_router.h"
#include "game_ui/run_ui_fixture.h"
#include "support/case_name.h"

namespace {

using vf::VideoAdResult;

enum class Dialog { Retire, Offer, Results };
enum class When {
    Opening,   // both taps while the dialog still scales in
    Closing,   // the first tap once it is open (a video it asks for watched), the second while it scales out
    OneFrame,  // two fingers in the same frame once it is open
};

struct AnswerCase {
    const char* name;
    Dialog dialog;
    When when;
    const char* first;   // button of the first finger
    const char* second;  // button of the second finger (the same one for a double tap)
    // What the run comes to once every video has ended and the dust has settled:
    int gameEnds;         // "GameEnd" events
    int banked;           // gold in the store; the run collected 10
    int videos;           // rewarded videos asked for
    const char* topmost;  // the dialog on top, "" for none
    bool freshRun;        // a new run has replaced this one
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kRunGold = 10;

class DialogAnswers : public RunUiFixture, public testing::WithParamInterface<AnswerCase> {
protected:
    void OpenDialog(Dialog dialog) {
        gm->m_Gold = kRunGold;
        gm->m_IsStarted = true;
        switch (dialog) {
            case Dialog::Retire:
                TapPause();
                break;
            case Dialog::Offer:
                services.SetBothReady(true);
                gm->m_Meter = 160;
                gm->m_Timer = 0.001f;
                Step();
                break;
            case Dialog::Results:
                services.SetBothReady(true);
                gm->m_Meter = 3;
                gm->OpenScorePopup();
                // The double offer, as the draw leaves it two times in three.
                results()->m_DoubleButton->gameObject().SetActive(true);
                results()->m_QuadButton->gameObject().SetActive(false);
                break;
        }
    }
    vf::Popup* DialogOf(Dialog dialog) const {
        if (dialog == Dialog::Retire) return retire();
        if (dialog == Dialog::Offer) return offer();
        return results();
    }
    // The button under a finger, checked to be what the pointer would hit now, so a tap during an
    // animation really lands on the button.
    engine::GameObject* Target(vf::Popup* popup, const char* button) {
        engine::GameObject* object = InFrame(popup, button);
        EXPECT_NE(object, nullptr) << button;
        if (object) {
            EXPECT_EQ(engine.ui().pointers().HitTest(Centre(object)), object->GetComponent<engine::Button>())
                << button << " is not under the finger";
        }
        return object;
    }
    std::string Topmost() const {
        const vf::PopupManager* popups = vf::PopupManager::instance();
        if (!popups || popups->openPopupCount() == 0) return "";
        return popups->m_OpenPopup[static_cast<size_t>(popups->openPopupCount() - 1)]->gameObject().name();
    }
    int GameEnds() const {
        return static_cast<int>(std::count_if(services.events().begin(), services.events().end(),
                                              [](const auto& e) { return e.name == "GameEnd"; }));
    }
};

TEST_P(DialogAnswers, TheRunEndsOnceOrGoesOn) {
    const AnswerCase& c = GetParam();
    engine.scenes().Register("MainScene", [](engine::Engine& e) { e.CreateObject("Menu"); });
    const engine::Ref<vf::GameManager> run(gm);
    OpenDialog(c.dialog);
    vf::Popup* popup = DialogOf(c.dialog);
    switch (c.when) {
        case When::Opening:
            StepFrames(6);  // 0.1 s into the 0.2 s animation: the buttons are already under the finger
            ASSERT_TRUE(popup->isOpening());
            Tap(Target(popup, c.first), 1);
            Step();
            Tap(Target(popup, c.second), 2);
            break;
        case When::Closing:
            WaitOpen(popup);
            Tap(Target(popup, c.first), 1);
            if (services.adShowing()) services.EndAd(VideoAdResult::Finished);
            Step();
            ASSERT_TRUE(popup->isClosing());
            Tap(Target(popup, c.second), 2);
            break;
        case When::OneFrame: {
            WaitOpen(popup);
            engine::GameObject* first = Target(popup, c.first);
            engine::GameObject* second = Target(popup, c.second);
            Down(first, 1);
            Down(second, 2);
            Up(first, 1);
            Up(second, 2);
            break;
        }
    }
    Step();
    if (services.adShowing()) services.EndAd(VideoAdResult::Finished);
    StepSeconds(6);  // past the offer's four seconds, the count-up and the resume countdown

    EXPECT_EQ(GameEnds(), c.gameEnds);
    EXPECT_EQ(data->GetGold(), c.banked);
    EXPECT_EQ(services.adsShown(), c.videos);
    EXPECT_EQ(Topmost(), c.topmost);
    EXPECT_EQ(!run, c.freshRun);
    if (run && c.gameEnds == 0 && std::string(c.topmost).empty()) {
        EXPECT_FALSE(gm->m_IsStopped) << "the run goes on";
        EXPECT_EQ(engine.timeScale(), 1);
    }
}

constexpr const char* kNone = "";
constexpr const char* kRetire = "GameRetirePopup";
constexpr const char* kResults = "GameScorePopup";

const AnswerCase kAnswerCases[] = {
    // The retire dialog: Yes ends the run, No resumes it after the countdown.
    {"RetireYesTwiceWhileOpening", Dialog::Retire, When::Opening, "YesButton", "YesButton", 0, 0, 0, kRetire,
     false},
    {"RetireNoThenYesWhileClosing", Dialog::Retire, When::Closing, "NoButton", "YesButton", 0, 0, 0, kNone,
     false},
    {"RetireYesThenNoWhileClosing", Dialog::Retire, When::Closing, "YesButton", "NoButton", 1, kRunGold, 0,
     kResults, false},
    {"RetireYesWithTwoFingers", Dialog::Retire, When::OneFrame, "YesButton", "YesButton", 1, kRunGold, 0,
     kResults, false},
    {"RetireNoAndYesInOneFrame", Dialog::Retire, When::OneFrame, "NoButton", "YesButton", 0, 0, 0, kNone,
     false},
    // The continue offer: a tap while it scales in is not taken, so its four seconds run out.
    {"OfferDeclineTwiceWhileOpening", Dialog::Offer, When::Opening, "CloseButton", "CloseButton", 1, kRunGold,
     0, kResults, false},
    {"OfferWatchTwiceWhileOpening", Dialog::Offer, When::Opening, "RetryButton", "RetryButton", 1, kRunGold,
     0, kResults, false},
    {"OfferWatchedThenDeclineWhileClosing", Dialog::Offer, When::Closing, "RetryButton", "CloseButton", 0, 0,
     1, kNone, false},
    {"OfferWatchWithTwoFingers", Dialog::Offer, When::OneFrame, "RetryButton", "RetryButton", 0, 0, 1, kNone,
     false},
    {"OfferWatchAndDeclineInOneFrame", Dialog::Offer, When::OneFrame, "RetryButton", "CloseButton", 0, 0, 1,
     kNone, false},
    {"OfferDeclineAndWatchInOneFrame", Dialog::Offer, When::OneFrame, "CloseButton", "RetryButton", 1,
     kRunGold, 0, kResults, false},
    // The results: one reward, one way out.
    {"ResultsDoubleWithTwoFingers", Dialog::Results, When::OneFrame, "DoubleButton", "DoubleButton", 1,
     2 * kRunGold, 1, kResults, false},
    {"ResultsRetryTwiceWhileOpening", Dialog::Results, When::Opening, "RetryButton", "RetryButton", 1,
     kRunGold, 0, kResults, false},
    {"ResultsRetryAndBackInOneFrame", Dialog::Results, When::OneFrame, "RetryButton", "BackButton", 1,
     kRunGold, 0, kNone, true},
    // The video and a way out in one frame: whichever finger came first wins, the other asks nothing.
    {"ResultsDoubleAndBackInOneFrame", Dialog::Results, When::OneFrame, "DoubleButton", "BackButton", 1,
     2 * kRunGold, 1, kResults, false},
    {"ResultsRetryAndDoubleInOneFrame", Dialog::Results, When::OneFrame, "RetryButton", "DoubleButton", 1,
     kRunGold, 0, kNone, true},
};

INSTANTIATE_TEST_SUITE_P(EndOrContinue, DialogAnswers, testing::ValuesIn(kAnswerCases), vf::test::CaseName{});

}  // namespace

/*
 * Works the HUD of a run with pointers, touches, keys and direct calls, and checks its pictures,
 * digits, bars, warning overlays, time floats and tutorial pages. Button pictures and arrow states
 * change with the pointer event itself, while a jump press is only latched and waits for the
 * loop's next Step, so the tests press first and step afterwards. Some tests set the time scale to
 * zero to show that overlays, floats and pages run on real time. The last fixture adds a fake
 * rasteriser and counts rendered texts, which tells a text prepared ahead from one rendered on
 * first sight.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "engine/animator.h"
#include "engine/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_renderer.h"
#include "game/game_item_time.h"
#include "game_ui/run_ui_fixture.h"
#include "game_ui/time_change_float.h"

namespace {

using Kind = vf::GameBaseUI::JumpGrabKind;

class GameHud : public RunUiFixture {
protected:
    // The sprite name carries both the button's kind and whether it is held, so one string checks
    // the two together.
    const std::string& JumpPicture() const { return ui->m_JumpGrabButtonImage->sprite(); }
    // Puts the character back on its rope: a later jump shows as leaving it again.
    void Rehang() {
        // The jump leaves the character off the rope and the button at GrabButton, so both are put
        // back; otherwise the next case would start with a grab button.
        player().SetOnRope(true);
        ui->SetJumpGrabKind(Kind::JumpButton);
    }
    // Alpha of a child of WarningRoot: 0 means the overlay cannot be seen.
    float OverlayAlpha(const char* name) const {
        return ui->gameObject()
            .Find(std::string("WarningRoot/") + name)
            ->GetComponent<engine::Image>()
            ->color()
            .a;
    }
};

// Presses set one latch and are not counted, so two taps before a Step still give one jump. The
// second Rehang and Step look for a leftover: a press still waiting would take the character off
// the rope again.
TEST_F(GameHud, PressesBeforeTheLoopsFrameGiveOneJump) {
    struct Case {
        const char* name;
        int taps;
    } cases[] = {{"press and release within one frame", 1}, {"two presses before the frame", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rehang();
        for (int i = 0; i < c.taps; ++i) TapJump();
        Step();
        EXPECT_FALSE(player().isOnRope());
        EXPECT_TRUE(gm->m_IsStarted);
        EXPECT_EQ(ui->m_JumpGrabKind, Kind::GrabButton);
        Rehang();
        Step();
        EXPECT_TRUE(player().isOnRope()) << "a second jump came from the same presses";
    }
}

// Two kinds and two held states give four pictures, passed through in the order jump, jump held,
// grab held, grab. The hit changes the kind under a finger that stays down, so the held look must
// survive it.
TEST_F(GameHud, TheJumpGrabPictureFollowsKindAndHeldStateAndAHitShowsGrab) {
    EXPECT_EQ(JumpPicture(), "btn_jump");
    engine::GameObject* button = Hud(vf::kHudJumpGrabButton);
    // No Step follows before the check: the picture changes with the pointer event.
    Down(button);
    EXPECT_EQ(JumpPicture(), "btn_jump_held");
    gm->m_IsControlEnable = false;  // the press stays latched; only the hit changes the kind
    gm->Trapped();
    EXPECT_EQ(JumpPicture(), "btn_grab_held");
    StepFrames(10);
    EXPECT_EQ(JumpPicture(), "btn_grab_held") << "holding does not change the picture";
    Up(button);
    EXPECT_EQ(JumpPicture(), "btn_grab");
    EXPECT_TRUE(ui->m_IsJumpGrabButtonClick) << "the release leaves the latch for the loop";
}

// The second argument is the pointer's number; different numbers stand for different fingers, so
// the tap by finger 2 must not release the arrow held by finger 1.
TEST_F(GameHud, OneFingerHoldsLeftWhileAnotherTapsJump) {
    engine::GameObject* left = Hud(vf::kHudLeftButton);
    Down(left, 1);
    EXPECT_TRUE(ui->isLeftButton());
    EXPECT_EQ(ui->m_LeftButtonImage->sprite(), "btn_left_held");
    Tap(Hud(vf::kHudJumpGrabButton), 2);
    Step();
    EXPECT_FALSE(player().isOnRope());
    // The jump happens in the first Step; the held arrow shows in the velocity after this second
    // one, where negative x is left.
    Step();
    EXPECT_FLOAT_EQ(player().m_Rigidbody2D->velocity().x, -3) << "the held left steers the jump";
    Up(left, 1);
    EXPECT_FALSE(ui->isLeftButton());
    EXPECT_EQ(ui->m_LeftButtonImage->sprite(), "btn_left");
    Down(Hud(vf::kHudRightButton), 3);
    EXPECT_TRUE(ui->isRightButton());
    EXPECT_EQ(ui->m_RightButtonImage->sprite(), "btn_right_held");
}

TEST_F(GameHud, AThumbSlidingFromOneArrowOntoTheOtherSteersThatWay) {
    engine::GameObject* left = Hud(vf::kHudLeftButton);
    engine::GameObject* right = Hud(vf::kHudRightButton);
    // Moves are fed straight to the pointers, with no Step anywhere in this test: the arrows
    // change hands as the finger moves.
    const auto move = [&](engine::Vec2 p) { engine.ui().pointers().Feed(engine::PointerEvent::Move(1, p)); };
    Down(left);
    const engine::Vec2 gap = (Centre(left) + Centre(right)) * 0.5f;
    move({gap.x, Centre(left).y - 400});  // off both arrows: left stays held
    EXPECT_TRUE(ui->isLeftButton());
    move(Centre(right));
    EXPECT_FALSE(ui->isLeftButton());
    EXPECT_TRUE(ui->isRightButton());
    EXPECT_EQ(ui->m_LeftButtonImage->sprite(), "btn_left");
    EXPECT_EQ(ui->m_RightButtonImage->sprite(), "btn_right_held");
    move(Centre(Hud(vf::kHudJumpGrabButton)));  // the jump button does not take a slide
    EXPECT_TRUE(ui->isRightButton());
    EXPECT_FALSE(ui->m_IsJumpGrabButtonClick);
    move(Centre(left));
    EXPECT_TRUE(ui->isLeftButton());
    EXPECT_FALSE(ui->isRightButton());
    // The finger went down on left, slid to right and came back, so letting go here must leave
    // neither arrow held.
    Up(left);
    EXPECT_FALSE(ui->isLeftButton());
    EXPECT_FALSE(ui->isRightButton());
}

TEST_F(GameHud, AHitAndAClockFloatTheTimeTheyTakeAndGive) {
    vf::TimeChangeFloat* floats = ui->m_TimeChange;
    ASSERT_NE(floats, nullptr);
    // A hit takes 15 seconds, so 25 leaves 10 and the run does not time out here.
    gm->m_Timer = 25;
    gm->Trapped();
    ASSERT_EQ(floats->showing(), 1);
    // The text begins with the minus sign U+2212; an ordinary hyphen would not match.
    EXPECT_EQ(floats->m_Texts[0]->text(), "\u221215 s");
    ui->TimeGained(5);
    // The second float takes the next text while the first still shows.
    EXPECT_EQ(floats->showing(), 2);
    EXPECT_EQ(floats->m_Texts[1]->text(), "+5 s");
    EXPECT_GT(floats->m_Texts[1]->color().g, floats->m_Texts[1]->color().r) << "a gain is green";
    engine.SetTimeScale(0);  // on real time: a paused run does not freeze them
    // The extra tenth of a second takes the floats past the end of their duration.
    StepSeconds(vf::TimeChangeFloat::valDuration + 0.1);
    EXPECT_EQ(floats->showing(), 0);
}

TEST_F(GameHud, DigitsAndTheTimeBarShowTheRun) {
    // Pickups add up, 7 and 50 giving 57.
    gm->GetItemGold(7);
    gm->GetItemGold(50);
    EXPECT_EQ(Digits(ui->m_GoldSpriteNumber), "57");
    // The meter is cut to whole meters, not rounded: 123.9 shows as 123.
    ui->SetMeter(123.9);
    EXPECT_EQ(Digits(ui->m_MeterSpriteNumber), "123");
    // The jump starts the timer. Three of thirty seconds later the bar stands at 27/30, or 0.9.
    TapJump();
    StepSeconds(3);
    EXPECT_NEAR(ui->m_TimerBar->fillAmount(), 27.0f / 30.0f, 0.01f);
}

TEST_F(GameHud, WarningOverlaysPulseOnLowTimeAndFlashOnAHitOnRealTime) {
    engine.SetTimeScale(0);  // the overlays run on real time
    ui->SetTimer(0.1f, true);
    StepFrames(2);
    EXPECT_EQ(ui->m_WarningAnimator->currentState(), "TimeWarning");
    // Start values at the opposite ends, so the first sample replaces both. A steady overlay could
    // not pass both limits below; only one that swings from under 0.2 to over 0.6 does.
    float low = 1, high = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        low = std::min(low, OverlayAlpha("TimeWarningOverlay"));
        high = std::max(high, OverlayAlpha("TimeWarningOverlay"));
    }
    EXPECT_LT(low, 0.2f);
    EXPECT_GT(high, 0.6f);
    // The checks come without a Step, so the call itself has to bring the animator to Idle and
    // clear the overlay.
    ui->SetTimer(0.5f, false);
    EXPECT_EQ(ui->m_WarningAnimator->currentState(), "Idle") << "the warning stops at once";
    EXPECT_FLOAT_EQ(OverlayAlpha("TimeWarningOverlay"), 0);

    ui->DamagedWarning();
    Step();
    EXPECT_GT(OverlayAlpha("DamagedOverlay"), 0.7f);
    // Nothing ends the flash by hand: it fades to 0 and the animator finds its own way back to
    // Idle.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(OverlayAlpha("DamagedOverlay"), 0);
    EXPECT_EQ(ui->m_WarningAnimator->currentState(), "Idle");
}

// Six pages take six presses: a mouse press turns to page 1, four touches reach page 5, and a last
// mouse press closes the tutorial. Each press is released and stepped before the next, as a held
// one turns no further page.
TEST_F(GameHud, TutorialPagesAdvanceOnANewPressAnywhereWhateverTheTimeScale) {
    ASSERT_EQ(ui->m_Tutorial.size(), 6u);
    for (size_t i = 0; i < ui->m_TutorialText.size(); ++i) {
        const std::string key = "GameBaseUI_TutorialText_" + std::to_string(i);
        EXPECT_EQ(ui->m_TutorialText[i]->text(), data->GetCurrentTranslation(key));
        EXPECT_NE(ui->m_TutorialText[i]->text(), key);
    }
    ui->OpenTutorial();
    engine.SetTimeScale(0);
    // Gives the index of the page on screen, or -1 for none. It asks activeInHierarchy, so a page
    // left active under a closed root does not count.
    auto shownPage = [&] {
        int shown = -1;
        for (size_t i = 0; i < ui->m_Tutorial.size(); ++i) {
            if (ui->m_Tutorial[i].textObject->activeInHierarchy()) shown = static_cast<int>(i);
        }
        return shown;
    };
    // Pages name their mask by index and may share one, so the mask is looked up through the page
    // and not by the page's number.
    auto maskOn = [&](int m) { return ui->m_Mask[static_cast<size_t>(m)]->activeInHierarchy(); };
    EXPECT_EQ(shownPage(), 0);
    EXPECT_TRUE(maskOn(ui->m_Tutorial[0].maskIndex));
    StepSeconds(2);
    EXPECT_EQ(shownPage(), 0) << "no press, no page turn";

    engine.input().MouseDown(0, {540, 900});
    Step();
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(ui->m_Tutorial[1].maskIndex, ui->m_Tutorial[0].maskIndex);
    EXPECT_TRUE(maskOn(ui->m_Tutorial[1].maskIndex)) << "pages sharing a mask show the same mask";
    StepFrames(5);  // the button is still held: holding does not repeat
    EXPECT_EQ(shownPage(), 1);
    engine.input().MouseUp(0, {540, 900});
    Step();
    for (int page = 2; page < 6; ++page) {
        // Touches at another place than the mouse presses: neither the device nor the position
        // matters.
        engine.input().TouchDown(7, {100, 100});
        Step();
        EXPECT_EQ(shownPage(), page);
        EXPECT_TRUE(maskOn(ui->m_Tutorial[static_cast<size_t>(page)].maskIndex));
        engine.input().TouchUp(7, {100, 100});
        Step();
    }
    engine.input().MouseDown(0, {540, 900});
    Step();
    EXPECT_FALSE(ui->m_TutorialOn);
    EXPECT_FALSE(ui->m_TutorialRoot->activeSelf());
    EXPECT_EQ(shownPage(), -1);
}

// Keyboard and pad players turn the pages too: Space, Enter and the pad's south button (which
// holds Space) count as a press. A key press that turns a page, the last one included, does not
// also jump; the next Space does.
TEST_F(GameHud, TutorialPagesTurnByKeyAndPadAndTheTurningPressDoesNotJump) {
    // Hides the device behind one call, where true presses and false releases, so the same loop
    // runs for keyboard and pad.
    struct Press {
        const char* what;
        std::function<void(engine::Input&, bool)> hold;
    };
    const Press presses[] = {
        {"Space", [](engine::Input& in,
                     bool down) { down ? in.KeyDown(engine::Key::Space) : in.KeyUp(engine::Key::Space); }},
        {"Enter", [](engine::Input& in,
                     bool down) { down ? in.KeyDown(engine::Key::Enter) : in.KeyUp(engine::Key::Enter); }},
        {"pad south", [](engine::Input& in, bool down) { in.PadKey(engine::Key::Space, down); }},
    };
    // No device's round may start the run, since m_IsStarted is checked after each one and is not
    // reset between them.
    for (const Press& press : presses) {
        SCOPED_TRACE(press.what);
        Rehang();
        ui->OpenTutorial();
        // Here page is the number of presses made so far. With six pages, presses 1 to 5 show
        // pages 1 to 5, and the sixth finds 6 < 6 false and closes the tutorial. The index is
        // compared only while the tutorial is open.
        for (size_t page = 1; page <= ui->m_Tutorial.size(); ++page) {
            press.hold(engine.input(), true);
            Step();
            EXPECT_EQ(ui->m_TutorialOn, page < ui->m_Tutorial.size());
            if (ui->m_TutorialOn) {
                EXPECT_EQ(ui->m_TutorialIndex, static_cast<int>(page));
            }
            StepFrames(3);  // held: no further page
            // The release gets its own frame, so that the next press is a new one and a jump on
            // release would show up too.
            press.hold(engine.input(), false);
            Step();
        }
        EXPECT_FALSE(ui->m_TutorialRoot->activeSelf());
        EXPECT_TRUE(player().isOnRope()) << "the page-turning presses did not jump";
        EXPECT_FALSE(gm->m_IsStarted);
    }
    // With the tutorial closed the same key does jump, which shows that the checks above did not
    // pass merely because Space was dead.
    engine.input().KeyDown(engine::Key::Space);
    Step();
    engine.input().KeyUp(engine::Key::Space);
    EXPECT_FALSE(player().isOnRope());
    EXPECT_TRUE(gm->m_IsStarted);
}

}  // namespace

namespace {

// The HUD drawn with texts rendered, from the run's set-up on.
class GameHudTexts : public GameHud {
protected:
    void SetUp() override {
        // Set before the base set-up, so that texts made while the run is built already find a
        // rasteriser.
        engine.ui().texts().SetRasteriser(&rasteriser);
        GameHud::SetUp();
    }
    // Undoes SetUp in reverse: the run goes first while the rasteriser is still in place, then the
    // cache lets go of the pointer before the member it points to is destroyed.
    void TearDown() override {
        GameHud::TearDown();
        engine.ui().texts().SetRasteriser(nullptr);
    }
    // Draws the UI; gives the texts rendered meanwhile.
    uint64_t Draw() {
        // The count keeps growing over the fixture's life, so one drawing's share is the
        // difference. A result of 0 means that the drawing needed no new text.
        const uint64_t before = engine.ui().texts().renderCount();
        RecordingSink sink;
        engine::DrawUi(engine.ui(), sink);
        return engine.ui().texts().renderCount() - before;
    }
    // Counts the warmed places that hold a text at the moment; a place can be empty.
    std::size_t Warmed() {
        const engine::TextCache& texts = engine.ui().texts();
        std::size_t held = 0;
        for (std::size_t place = 0; place < texts.warmedPlaces(); ++place)
            held += texts.WarmedAt(place) ? 1 : 0;
        return held;
    }
    FakeRasteriser rasteriser;
};

// The time a hit takes and a clock gives float up first in the middle of the run; their texts are
// rendered with the first drawing after the run's set-up.
TEST_F(GameHudTexts, TheTimeFloatsTextsAreRenderedAhead) {
    // The two texts held after this drawing are the loss of a hit and the gain of a clock.
    Draw();
    EXPECT_EQ(Warmed(), 2u);
    gm->m_Timer = 25;
    gm->Trapped();
    // Uses the clock's own constant, because a different number would make a text that was not
    // prepared.
    ui->TimeGained(vf::GameItemTime::valItemTimeAdd);
    ASSERT_EQ(ui->m_TimeChange->showing(), 2);
    EXPECT_EQ(Draw(), 0u);
}

TEST_F(GameHudTexts, TheBestDepthsLabelIsRenderedBeforeTheLineComesOnScreen) {
    data->SetHighScore(200);
    StartRun();
    engine::GameObject* line = ui->gameObject().Find("BestDepth/BestLine");
    ASSERT_FALSE(line->activeSelf()) << "200 m down, off screen";
    Draw();
    // Switched on by hand, without descending, so that the drawing below differs from the one
    // above only by the line and its label.
    line->SetActive(true);
    EXPECT_EQ(Draw(), 0u);
}

}  // namespace

/*
 * Feeds pointer events to the UI and checks which element they reach and what that element does
 * with them. The router picks the topmost eligible element under a press; the later release goes
 * back to the element that took the press, and makes a click only if the pointer is still over it.
 * Each pointer id is followed on its own, so several fingers can act at once. Several tests
 * compare the log of button notices as one ordered list. The last test covers the SDL filter for
 * mouse and touch events.
 */
#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include "engine/ui/sdl_pointer_filter.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

using engine::PointerEvent;

namespace {

// Two ids that differ, so presses held at the same time stay apart.
constexpr int64_t kFingerA = 3;
constexpr int64_t kFingerB = 7;

class PointerRouterTest : public UiFixture {
protected:
    void Tap(int64_t id, engine::Vec2 p) {
        Feed(PointerEvent::Down(id, p));
        Feed(PointerEvent::Up(id, p));
    }
};

}  // namespace

TEST_F(PointerRouterTest, TheTopmostElementTakesThePointer) {
    // Drawn later in a canvas is on top; a canvas of higher sorting order is above, whichever was
    // made first.
    engine::GameObject* high = MakeCanvas("high", 5);
    engine::GameObject* low = MakeCanvas("low", 1);
    engine::Button* under = MakeButton("under", low, 100, 100, 200, 200);
    engine::Button* over = MakeButton("over", low, 150, 150, 200, 200);
    engine::Button* popup = MakeButton("popup", high, 250, 250, 200, 200);
    auto& router = engine.ui().pointers();

    // under spans 100 to 300 both ways, over 150 to 350 and popup 250 to 450, so (200, 200) is in
    // the first two and (300, 300) in the last two.
    EXPECT_EQ(router.HitTest({120, 120}), under);
    EXPECT_EQ(router.HitTest({200, 200}), over);
    EXPECT_EQ(router.HitTest({300, 300}), popup);
    EXPECT_EQ(router.HitTest({600, 600}), nullptr);
    EXPECT_EQ(router.HitTest({300, 100}), nullptr) << "the right edge is outside";

    // Skipped: an inactive element, a non-interactable one, a disabled canvas.
    popup->gameObject().SetActive(false);
    EXPECT_EQ(router.HitTest({300, 300}), over);
    over->SetInteractable(false);
    EXPECT_EQ(router.HitTest({200, 200}), under);
    popup->gameObject().SetActive(true);
    high->GetComponent<engine::Canvas>()->SetEnabled(false);
    // over is still non-interactable and under ends just short of 300, so nothing is left here.
    EXPECT_EQ(router.HitTest({300, 300}), nullptr);

    // Raising the low canvas's order puts it on top of the other.
    high->GetComponent<engine::Canvas>()->SetEnabled(true);
    low->GetComponent<engine::Canvas>()->SetSortingOrder(9);
    // All three buttons cover this point; over is still skipped, and under now beats popup.
    EXPECT_EQ(router.HitTest({260, 260}), under);
}

TEST_F(PointerRouterTest, AnImageWithoutAButtonBlocksWhatLiesBeneath) {
    engine::GameObject* hud = MakeCanvas("hud", 0);
    engine::GameObject* dialog = MakeCanvas("dialog", 1);
    engine::Button* jump = MakeButton("jump", hud, 0, 0, 500, 500);
    engine::RectTransform* backdrop = MakeRect("backdrop", dialog, {0, 0}, {0, 0});
    // The backdrop is made with no size and takes that of its canvas, so it covers jump.
    backdrop->StretchToParent();
    auto* image = backdrop->gameObject().AddComponent<engine::Image>();
    Tap(kFingerA, {100, 100});
    EXPECT_TRUE(log.empty());

    image->SetRaycastTarget(false);
    Tap(kFingerA, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"down jump", "up jump", "click jump"}));
    EXPECT_EQ(engine.ui().pointers().HitTest({100, 100}), jump);
}

TEST_F(PointerRouterTest, TwoFingersOnTwoButtonsBothCount) {
    engine::GameObject* hud = MakeCanvas("hud", 0);
    engine::Button* left = MakeButton("left", hud, 0, 1600, 300, 300);
    engine::Button* jump = MakeButton("jump", hud, 780, 1600, 300, 300);

    Feed(PointerEvent::Down(kFingerA, {100, 1700}));
    Feed(PointerEvent::Down(kFingerB, {900, 1700}));
    EXPECT_TRUE(left->isPressed());
    EXPECT_TRUE(jump->isPressed());
    // A move that stays within the button keeps the press, so left still clicks on release.
    Feed(PointerEvent::Move(kFingerA, {120, 1720}));
    Feed(PointerEvent::Up(kFingerB, {900, 1700}));
    EXPECT_TRUE(left->isPressed()) << "the other finger's release leaves the held button held";
    EXPECT_FALSE(jump->isPressed());
    Feed(PointerEvent::Down(kFingerB, {910, 1710}));
    Feed(PointerEvent::Up(kFingerB, {910, 1710}));
    Feed(PointerEvent::Up(kFingerA, {120, 1720}));

    EXPECT_EQ(log, (std::vector<std::string>{"down left", "down jump", "up jump", "click jump", "down jump",
                                             "up jump", "click jump", "up left", "click left"}));
    EXPECT_EQ(engine.ui().pointers().pointersDown(), 0u);
}

TEST_F(PointerRouterTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    engine::GameObject* hud = MakeCanvas("hud", 0);
    MakeButton("a", hud, 0, 0, 100, 100);
    MakeButton("b", hud, 200, 0, 100, 100);

    Feed(PointerEvent::Down(engine::kMousePointerId, {50, 50}));
    Feed(PointerEvent::Up(engine::kMousePointerId, {500, 500}));  // released outside
    Feed(PointerEvent::Down(engine::kMousePointerId, {50, 50}));
    Feed(PointerEvent::Up(engine::kMousePointerId, {250, 50}));  // released over another button
    Feed(PointerEvent::Down(kFingerA, {50, 50}));
    Feed(PointerEvent::Cancel(kFingerA));        // window lost focus
    Feed(PointerEvent::Up(kFingerA, {50, 50}));  // an up with nothing held does nothing

    // Each press gets exactly one up and no click; b hears nothing, as the press began on a.
    EXPECT_EQ(log, (std::vector<std::string>{"down a", "up a", "down a", "up a", "down a", "up a"}));
}

TEST_F(PointerRouterTest, AButtonMadeNonInteractableWhileHeldReleasesWithoutAClick) {
    engine::GameObject* hud = MakeCanvas("hud", 0);
    engine::Button* b = MakeButton("b", hud, 0, 0, 100, 100);
    auto* image = b->gameObject().GetComponent<engine::Image>();
    Feed(PointerEvent::Down(kFingerA, {50, 50}));
    EXPECT_EQ(image->tint(), b->pressedColor());
    // The press is already held here: the button still gets its up, so down and up stay paired,
    // but the click is dropped.
    b->SetInteractable(false);
    Feed(PointerEvent::Up(kFingerA, {50, 50}));
    EXPECT_EQ(log, (std::vector<std::string>{"down b", "up b"}));
    EXPECT_LT(image->drawColor().a, 1.0f) << "disabled tint";
}

TEST_F(PointerRouterTest, PressedLookSwapsTheSpriteWhileHeld) {
    engine::GameObject* hud = MakeCanvas("hud", 0);
    engine::Button* b = MakeButton("b", hud, 0, 0, 100, 100);
    b->SetTransition(engine::Button::Transition::SpriteSwap);
    b->SetPressedSprite("b_pressed");
    auto* image = b->gameObject().GetComponent<engine::Image>();
    Feed(PointerEvent::Down(kFingerA, {50, 50}));
    // This second press lands on the same button, so the look has to last until both are released.
    Feed(PointerEvent::Down(kFingerB, {60, 60}));
    EXPECT_EQ(image->activeSprite(), "b_pressed");
    Feed(PointerEvent::Up(kFingerA, {50, 50}));
    EXPECT_EQ(image->activeSprite(), "b_pressed") << "still held by the other finger";
    Feed(PointerEvent::Up(kFingerB, {60, 60}));
    EXPECT_EQ(image->activeSprite(), "b");
    EXPECT_EQ(image->tint(), (engine::Color{})) << "sprite swap leaves the colour alone";
}

TEST_F(PointerRouterTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    engine::RectTransform* rt = MakeRect("toggle", canvas, {0, 0}, {100, 100});  // (490, 910)
    rt->gameObject().AddComponent<engine::Image>();
    auto* toggle = rt->gameObject().AddComponent<engine::Toggle>();
    engine::GameObject* mark = &MakeRect("mark", &rt->gameObject(), {0, 0}, {50, 50})->gameObject();
    toggle->SetCheckmark(mark);
    std::vector<bool> values;
    const engine::Connection listener =
        toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    EXPECT_FALSE(mark->activeSelf());

    // Ten pixels inside the toggle's corner and clear of the mark, which starts at (515, 935).
    Tap(kFingerA, {500, 920});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->activeSelf());
    Tap(kFingerA, {500, 920});
    toggle->SetIsOn(false);  // unchanged: no notice
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->activeSelf());
    // Just the two taps are reported: SetIsOn(false) finds the toggle off already, and the last
    // call turns it on silently.
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

// SDL can report one touch a second time as a mouse event, and a mouse press as a touch; letting
// both through would press a button twice.
TEST(SdlPointerFilter, DropsOnlyTheEventsSdlSynthesises) {
    struct Case {
        uint32_t mouseWhich;
        bool fromTouch;
    };
    // 0xFFFFFFFF is the mouse id SDL gives to events it makes from touches; the value just below
    // it must not be taken for one.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{0xFFFFFFFFu, true}, Case{0xFFFFFFFEu, false}}) {
        EXPECT_EQ(engine::IsMouseEventFromTouch(c.mouseWhich), c.fromTouch) << c.mouseWhich;
    }
    EXPECT_TRUE(engine::IsTouchEventFromMouse(-1));
    EXPECT_FALSE(engine::IsTouchEventFromMouse(0));
    EXPECT_FALSE(engine::IsTouchEventFromMouse(42));
}

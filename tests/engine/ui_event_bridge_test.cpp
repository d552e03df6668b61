// Platform events reach the UI through the bridge the window loop registers with the event pump.

#include "engine/ui_event_bridge.h"

#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/ui_system.h"
#include "ui/ui_fixture.h"

using engine::PlatformPointerEvent;
using engine::PointerPhase;

namespace {

class UiEventBridgeTest : public UiFixture {
protected:
    // Built over the UI of the engine the base fixture supplies, so an event handed to the bridge
    // acts on the same ui() that the tests inspect. No window or event pump takes part.
    engine::UiEventBridge bridge{engine.ui()};
    engine::GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = MakeCanvas("c", 0);
        MakeButton("left", canvas, 0, 1700, 200, 200);
        MakeButton("jump", canvas, 800, 1700, 200, 200);
    }
    void TearDown() override { engine.Shutdown(); }
    // Moves pass -1 as the button because none changes state. A finger's press and release use
    // button 0, the same as the left mouse button.
    void Pointer(PointerPhase phase, int64_t id, int button, float x, float y) {
        bridge.OnPointer(PlatformPointerEvent{phase, id, button, {x, y}});
    }
    void Key(engine::Key key, bool down = true, bool repeat = false) {
        bridge.OnKey(engine::KeyEvent{key, 0, down, repeat});
    }
};

}  // namespace

TEST_F(UiEventBridgeTest, MouseAndFingersPressButtonsEachOnTheirOwn) {
    Pointer(PointerPhase::Down, engine::kMousePointerId, 0, 100, 1800);
    // The move stays on the button, which spans x 0..200 and y 1700..1900, so the release at (120,
    // 1800) still counts as a click.
    Pointer(PointerPhase::Move, engine::kMousePointerId, -1, 120, 1800);
    Pointer(PointerPhase::Up, engine::kMousePointerId, 0, 120, 1800);
    EXPECT_EQ(log, (std::vector<std::string>{"down left", "up left", "click left"}));

    // One finger holds left while another taps jump.
    log.clear();
    Pointer(PointerPhase::Down, 7, 0, 100, 1800);
    Pointer(PointerPhase::Down, 8, 0, 900, 1800);
    Pointer(PointerPhase::Up, 8, 0, 900, 1800);
    EXPECT_EQ(log, (std::vector<std::string>{"down left", "down jump", "up jump", "click jump"}));
    // Finger 8 has come and gone, yet finger 7 still holds what lies under (100, 1800): a press is
    // kept per pointer id, not as one shared state.
    EXPECT_EQ(engine.ui().pointers().HeldBy(7), engine.ui().pointers().HitTest({100, 1800}));

    // The right and middle mouse buttons press nothing.
    log.clear();
    Pointer(PointerPhase::Down, engine::kMousePointerId, 1, 900, 1800);
    Pointer(PointerPhase::Up, engine::kMousePointerId, 1, 900, 1800);
    Pointer(PointerPhase::Down, engine::kMousePointerId, 2, 900, 1800);
    EXPECT_TRUE(log.empty());
}

TEST_F(UiEventBridgeTest, LosingTheFocusReleasesEveryPointerWithoutAClick) {
    Pointer(PointerPhase::Down, engine::kMousePointerId, 0, 100, 1800);
    Pointer(PointerPhase::Down, 3, 0, 900, 1800);
    // Both presses must be in place first, or the two releases expected below could not come from
    // the loss of focus.
    ASSERT_EQ(engine.ui().pointers().pointersDown(), 2u);
    log.clear();
    bridge.OnFocusLost();
    // Both pointers still lie over their buttons, where an ordinary Up would log a click after the
    // up.
    EXPECT_EQ(log, (std::vector<std::string>{"up left", "up jump"}));
    EXPECT_EQ(engine.ui().pointers().pointersDown(), 0u);
    Pointer(PointerPhase::Up, 3, 0, 900, 1800);  // the late release after focus comes back
    EXPECT_EQ(log.size(), 2u) << "no click";
}

TEST_F(UiEventBridgeTest, TextAndEditingKeysGoToTheFocusedFieldOnly) {
    engine::RectTransform* rt = MakeRect("field", canvas, {0, 0}, {600, 100});  // 240,910 .. 840,1010
    rt->gameObject().AddComponent<engine::Image>();
    auto* field = rt->gameObject().AddComponent<engine::InputField>();
    // The listener captures ends by reference, so ends is declared before the connection and
    // outlives it.
    std::vector<std::string> ends;
    const engine::Connection listener =
        field->onEndEdit.AddListener([&ends](const std::string& s) { ends.push_back(s); });

    bridge.OnTextInput("lost");  // no field has focus
    Key(engine::Key::Backspace);
    EXPECT_EQ(field->text(), "");

    Pointer(PointerPhase::Down, engine::kMousePointerId, 0, 500, 950);
    Pointer(PointerPhase::Up, engine::kMousePointerId, 0, 500, 950);
    ASSERT_TRUE(field->isFocused());
    bridge.OnTextInput("名前");
    // Composition text is held apart from the committed text: the empty editing event drops "ab"
    // again and text() never receives it.
    bridge.OnTextEditing("ab", 2, 0);
    EXPECT_EQ(field->composition(), "ab");
    bridge.OnTextEditing("", 0, 0);
    bridge.OnTextInput("xy");
    Key(engine::Key::Backspace);
    Key(engine::Key::Backspace, true, true);  // a held Backspace repeats
    // By now the text has gone from 名前xy to 名前x to 名前, one character for each Backspace down
    // event, the repeat included. A release that erased as well would leave only 名.
    Key(engine::Key::Backspace, false);       // releases do nothing
    Key(engine::Key::Space);                  // not an editing key
    EXPECT_EQ(field->text(), "名前");
    Key(engine::Key::Enter, true, true);  // a repeat does not end the edit
    EXPECT_TRUE(field->isFocused());
    Key(engine::Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"名前"}));

    // Escape ends an edit too.
    Pointer(PointerPhase::Down, engine::kMousePointerId, 0, 500, 950);
    Pointer(PointerPhase::Up, engine::kMousePointerId, 0, 500, 950);
    ASSERT_TRUE(field->isFocused());
    Key(engine::Key::Escape);
    EXPECT_FALSE(field->isFocused());
    // The focus check alone would not show that text input was switched off along with the edit.
    EXPECT_FALSE(engine.ui().textInput().textInputActive());
}

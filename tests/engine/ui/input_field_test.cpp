/*
 * Drives an InputField through taps and the text input router, and checks what comes out: the
 * calls to the platform backend, the field's text and label, and the change and end-of-edit
 * notices. A tap gives the field focus, which starts text input; the router then passes it typed
 * text, compositions and editing keys until something ends the edit. The fixture plugs in a
 * recording backend before building the field and unplugs it after the engine has shut down.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ttf_text_rasteriser.h"
#include "ui_fixture.h"

using engine::PointerEvent;
using engine::TextEditKey;

namespace {

// Writes each call down as a string in order, so that a test can compare a whole session of
// starts, rectangles and stops at once.
class FakeTextInput : public engine::TextInputBackend {
public:
    std::vector<std::string> calls;
    void StartTextInput() override { calls.emplace_back("start"); }
    void StopTextInput() override { calls.emplace_back("stop"); }
    void SetTextInputRect(const engine::UiRect& r) override {
        calls.push_back("rect " + RecordingSink::Box(r));
    }
};

class InputFieldTest : public UiFixture {
protected:
    FakeTextInput backend;
    engine::InputField* field = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* placeholder = nullptr;
    engine::Button* other = nullptr;
    std::vector<std::string> changes, ends;

    void SetUp() override {
        engine.ui().textInput().SetBackend(&backend);
        engine::GameObject* canvas = MakeCanvas("c", 0);
        engine::RectTransform* rt = MakeRect("field", canvas, {0, 0}, {600, 100});  // 240,910 .. 840,1010
        rt->gameObject().AddComponent<engine::Image>();
        field = rt->gameObject().AddComponent<engine::InputField>();
        label = MakeRect("text", &rt->gameObject(), {0, 0}, {600, 100})
                    ->gameObject()
                    .AddComponent<engine::Text>();
        placeholder = &MakeRect("placeholder", &rt->gameObject(), {0, 0}, {600, 100})->gameObject();
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->SetCharacterLimit(6);
        listeners +=
            field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        listeners += field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        other = MakeButton("other", canvas, 0, 0, 100, 100);
    }
    // The objects go while the backend and the recorded lists still exist.
    void TearDown() override {
        engine.Shutdown();
        // The backend is a member of the fixture, so the router must not keep its address beyond
        // this point.
        engine.ui().textInput().SetBackend(nullptr);
    }
    void Tap(engine::Vec2 p) {
        Feed(PointerEvent::Down(engine::kMousePointerId, p));
        Feed(PointerEvent::Up(engine::kMousePointerId, p));
    }
    engine::TextInputRouter& router() { return engine.ui().textInput(); }
};

}  // namespace

TEST_F(InputFieldTest, TextInputIsOnOnlyWhileTheFieldHasFocus) {
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"stop"})) << "plugging the backend in turns input off";
    EXPECT_FALSE(router().textInputActive());
    router().OnTextInput("ignored");  // nobody has focus
    EXPECT_EQ(field->text(), "");

    Tap({500, 950});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(router().textInputActive());
    Tap({50, 50});  // a press elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    Tap({500, 950});
    router().OnKey(TextEditKey::Enter);
    Tap({500, 950});
    field->gameObject().SetActive(false);  // hiding the field ends it too

    EXPECT_FALSE(router().textInputActive());
    // The first stop is from SetUp; each of the three edits then adds a start, a rectangle and a
    // stop, whether ended by a press elsewhere, Enter or hiding.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"stop", "start", "rect 240,910 600x100", "stop",
                                                       "start", "rect 240,910 600x100", "stop", "start",
                                                       "rect 240,910 600x100", "stop"}));
    EXPECT_EQ(ends.size(), 3u);
    // The press that ended the first edit also went through to the button under it as a normal
    // click.
    EXPECT_EQ(log, (std::vector<std::string>{"down other", "up other", "click other"}));
}

TEST_F(InputFieldTest, TypingWithAnImeShowsTheCompositionAndKeepsTheLimit) {
    Tap({500, 950});
    EXPECT_TRUE(placeholder->activeSelf());
    router().OnTextInput("ab");
    router().OnTextEditing("ㅎ");
    EXPECT_EQ(label->text(), "abㅎ");
    EXPECT_FALSE(placeholder->activeSelf());
    router().OnKey(TextEditKey::Backspace);  // the IME's own key while composing
    router().OnTextEditing("하");
    router().OnTextInput("한");
    EXPECT_EQ(field->composition(), "");
    router().OnTextInput("국어xyz\n");  // cut at 6 characters, never a line break
    // Three characters were there already, so 국, 어 and x fill the six; the limit counts
    // characters, not bytes.
    EXPECT_EQ(field->text(), "ab한국어x");
    router().OnKey(TextEditKey::Backspace);
    router().OnKey(TextEditKey::Backspace);
    router().OnKey(TextEditKey::Escape);

    // There is no entry for the two compositions or for the Backspace pressed while composing; a
    // later Backspace removes one whole character, such as 어, not one byte.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab한", "ab한국어x", "ab한국어", "ab한국"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"ab한국"}));
    EXPECT_EQ(label->text(), "ab한국");
    EXPECT_FALSE(router().textInputActive());
}

// Drawn in the real fonts, a text wider than the field shows its end on one line; the text is kept
// whole, and once short enough again it shows whole.
TEST_F(InputFieldTest, ATextWiderThanTheFieldShowsItsEndOnOneLine) {
    engine::TtfTextRasteriser fonts;
    engine.ui().texts().SetRasteriser(&fonts);
    label->SetFontSize(50);
    // Zero lifts the limit of six set in SetUp, so all 36 characters are kept.
    field->SetCharacterLimit(0);
    Tap({500, 950});
    const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    router().OnTextInput(typed);
    EXPECT_EQ(field->text(), typed);
    const std::string& shown = label->text();
    // rfind from position 0 can match only at the very start, so the ellipsis stands where the cut
    // text was.
    EXPECT_EQ(shown.rfind("\u2026", 0), 0U) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 4), "6789") << shown;
    engine::RasterisedText drawn, line;
    engine::TextRasterKey key = label->rasterKey();
    // Wrapping at the field's own width would make a label text that is still too wide come out
    // taller than the single A measured below.
    key.wrapWidth = 600;
    ASSERT_TRUE(fonts.Rasterise(key, drawn));
    key.text = "A";
    ASSERT_TRUE(fonts.Rasterise(key, line));
    EXPECT_EQ(drawn.height, line.height) << "one line";
    EXPECT_LE(drawn.width, 600);

    field->SetText("KOREA");
    EXPECT_EQ(label->text(), "KOREA");
    // fonts is local to this test and TearDown runs after it is gone, so it is unhooked here.
    engine.ui().texts().SetRasteriser(nullptr);
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocus) {
    field->SetInteractable(false);
    Tap({500, 950});
    EXPECT_FALSE(router().textInputActive());
    field->SetInteractable(true);
    router().Focus(field);
    EXPECT_TRUE(router().textInputActive());
}

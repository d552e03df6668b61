/*
 * Keeps one line of committed text plus the IME's uncommitted composition, and pushes both to the
 * label and placeholder. Typing and deleting build a whole new string and hand it to SetText,
 * where it is cleaned, compared and announced. Show must follow a change to either string, since
 * the label holds its own shortened rendering. Focus is asked of the text input router in OnClick;
 * BeginEdit and EndEdit flip the state here.
 */
#include "engine/ui/input_field.h"

#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/utf8.h"

namespace engine {

namespace {

// `text` cut to at most `limit` code points (no cut for 0), well-formed, without line breaks.
std::string CleanLine(std::string_view text, int limit) {
    std::vector<char32_t> points;
    DecodeUtf8(text, points);
    std::string out;
    int count = 0;
    for (const char32_t c : points) {
        // Skipped before the limit is checked, so line breaks use up none of it: "a\nbc" with
        // limit 2 gives "ab".
        if (c == U'\n' || c == U'\r') continue;
        if (limit > 0 && count >= limit) break;
        AppendUtf8(c, out);
        ++count;
    }
    return out;
}

}  // namespace

void InputField::SetText(std::string_view text) {
    std::string clean = CleanLine(text, characterLimit_);
    if (clean == text_) return;
    text_ = std::move(clean);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Setting the text again applies the new limit: "abcde" with 3 becomes "abc" and
    // onValueChanged fires.
    SetText(std::string(text_));
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Show();
}

void InputField::SetPlaceholder(GameObject* placeholder) {
    placeholder_ = placeholder;
    Show();
}

void InputField::BeginEdit() {
    focused_ = true;
    composition_.clear();
    Show();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the listeners run, so an EndEdit called from one returns at once.
    focused_ = false;
    composition_.clear();
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view utf8) {
    composition_.clear();
    std::string next = text_;
    next.append(utf8);
    SetText(next);
    // SetText returns early when the limit leaves the text as it was; the cleared composition must
    // still vanish from the label.
    Show();
}

void InputField::SetComposition(std::string_view composition) {
    composition_ = CleanLine(composition, 0);
    Show();
}

void InputField::DeleteLastCharacter() {
    if (!composition_.empty() || text_.empty()) return;  // the IME edits its own composition
    std::vector<char32_t> points;
    DecodeUtf8(text_, points);
    points.pop_back();
    std::string next;
    for (const char32_t c : points) AppendUtf8(c, next);
    SetText(next);
}

void InputField::OnClick() {
    engine().ui().textInput().Focus(this);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    TextInputRouter& router = engine().ui().textInput();
    if (router.focused() == this) router.ClearFocus();
}

void InputField::Show() {
    shown_ = text_;
    shown_ += composition_;
    // A text wider than the field shows its end, where the typing goes, on one line.
    if (Text* t = textComponent_.Get()) t->SetText(t->FitOnOneLine("", shown_, "", Text::Cut::Start));
    if (GameObject* p = placeholder_.Get()) p->SetActive(shown_.empty());
}

}  // namespace engine

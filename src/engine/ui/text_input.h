#pragma once

#include <string_view>

#include "engine/ref.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class InputField;

// The platform's text input, kept behind this so the UI and its tests need no SDL. The SDL version
// switches SDL text input (and with it the IME) on and off.
class TextInputBackend {
public:
    virtual ~TextInputBackend() = default;
    virtual void StartTextInput() = 0;
    virtual void StopTextInput() = 0;
    // Where the focused field is, so an IME can place its candidate window (design pixels).
    virtual void SetTextInputRect(const UiRect&) {}
};

// Keys an input field reacts to while it has focus.
enum class TextEditKey : uint8_t { Backspace, Enter, Escape };

// Text input goes to at most one field: the one with focus. Text input is on exactly while a field
// has focus, so at start, and whenever no field is edited, an IME cannot take the game's keys.
// The event pump feeds committed text, the IME's composition and the editing keys here.
class TextInputRouter {
public:
    void SetBackend(TextInputBackend* backend);
    bool textInputActive() const { return active_; }
    InputField* focused() const { return focused_.Get(); }

    void Focus(InputField* field);
    // Ends the edit of the focused field (its onEndEdit runs) and turns text input off.
    void ClearFocus();

    void OnTextInput(std::string_view utf8);
    // The IME's uncommitted text; empty when composing ends.
    void OnTextEditing(std::string_view composition);
    void OnKey(TextEditKey key);

private:
    void SetActive(bool on);

    TextInputBackend* backend_ = nullptr;
    Ref<InputField> focused_;
    bool active_ = false;
};

}  // namespace engine

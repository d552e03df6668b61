#pragma once

#include <string_view>

#include "engine/platform_events.h"

namespace engine {

class UiSystem;

// Hands the platform's events to the UI: pointers (the mouse's left button as pointer -1, every
// finger by its id, moves of both) to the pointer router; committed text, the IME's composition and
// Backspace, Enter and Escape to the focused text field, if any. Losing the window's focus cancels
// every pointer held, so no button stays pressed and none is clicked. Positions arrive in design
// pixels, and the mouse events SDL makes up from touches are already dropped by the event pump.
class UiEventBridge : public PlatformEventListener {
public:
    explicit UiEventBridge(UiSystem& ui) : ui_(ui) {}

    void OnPointer(const PlatformPointerEvent& event) override;
    void OnKey(const KeyEvent& event) override;
    void OnTextInput(std::string_view utf8) override;
    void OnTextEditing(std::string_view utf8, int cursor, int selectionLength) override;
    void OnFocusLost() override;

private:
    UiSystem& ui_;
};

}  // namespace engine

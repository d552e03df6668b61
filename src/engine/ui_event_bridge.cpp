/*
 * Translates platform events into calls on the pointer router and the text input router. It holds
 * no state of its own: whether a key or text is passed on depends on the focus at the moment it
 * arrives.
 */
#include "engine/ui_event_bridge.h"

#include <optional>

#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Keys without an editing meaning give no value, which makes OnKey ignore them.
std::optional<TextEditKey> EditKeyOf(Key key) {
    switch (key) {
        case Key::Backspace:
            return TextEditKey::Backspace;
        case Key::Enter:
            return TextEditKey::Enter;
        case Key::Escape:
            return TextEditKey::Escape;
        default:
            return std::nullopt;
    }
}

}  // namespace

void UiEventBridge::OnPointer(const PlatformPointerEvent& event) {
    // Only the left mouse button presses UI elements; the other buttons only move the pointer.
    const bool mouse = event.id == kMousePointerId;
    switch (event.phase) {
        case PointerPhase::Down:
            // The button is checked for the mouse alone; a finger's press passes whatever its
            // button field holds. Up uses the same test, so a right-button release cannot end a
            // left-button press.
            if (!mouse || event.button == 0)
                ui_.pointers().Feed(PointerEvent::Down(event.id, event.position));
            break;
        case PointerPhase::Up:
            if (!mouse || event.button == 0) ui_.pointers().Feed(PointerEvent::Up(event.id, event.position));
            break;
        case PointerPhase::Move:
            ui_.pointers().Feed(PointerEvent::Move(event.id, event.position));
            break;
    }
}

void UiEventBridge::OnKey(const KeyEvent& event) {
    // Releases are dropped here, so one press and release edits once.
    if (!event.down || !ui_.textInput().focused()) return;
    // A held Backspace repeats; Enter and Escape end the edit on their first press.
    if (const std::optional<TextEditKey> key = EditKeyOf(event.key)) {
        if (event.repeat && *key != TextEditKey::Backspace) return;
        ui_.textInput().OnKey(*key);
    }
}

void UiEventBridge::OnTextInput(std::string_view utf8) {
    if (ui_.textInput().focused()) ui_.textInput().OnTextInput(utf8);
}

void UiEventBridge::OnTextEditing(std::string_view utf8, int /*cursor*/, int /*selectionLength*/) {
    if (ui_.textInput().focused()) ui_.textInput().OnTextEditing(utf8);
}

void UiEventBridge::OnFocusLost() {
    // The matching Up events may never arrive once the window has lost focus, so the held pointers
    // are ended here.
    ui_.pointers().CancelAll();
}

}  // namespace engine

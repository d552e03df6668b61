#pragma once

#include <cstdint>
#include <string_view>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/ui/pointer_event.h"

namespace engine {

// Backend-neutral platform events, for layers that want more than this frame's input state: the
// UI's pointer routing, text fields with IME composition, gamepads. The event pump delivers them
// as they are read, before the frame runs, in the order the platform reported them.

enum class PointerPhase : uint8_t { Down, Move, Up };

// The pointer id of the mouse; touches use their finger's id.
// kMousePointerId comes from the UI layer's pointer events.

struct PlatformPointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int64_t id = kMousePointerId;
    int button = 0;  // mouse: 0 left, 1 right, 2 middle, -1 a move; touches: 0
    Vec2 position;   // design pixels, origin top-left, y down
};

struct KeyEvent {
    Key key = Key::Unknown;  // keys the engine does not name arrive as Unknown with their scancode
    int scancode = 0;        // the platform's physical key code
    bool down = false;
    bool repeat = false;  // a held key's automatic repeat
};

// Registered with the event pump; every call has a default that ignores the event. The pump
// holds a plain pointer: remove a listener before it is destroyed.
class PlatformEventListener {
public:
    virtual ~PlatformEventListener() = default;
    virtual void OnPointer(const PlatformPointerEvent& /*event*/) {}
    virtual void OnKey(const KeyEvent& /*event*/) {}
    // Committed text, UTF-8; the view lives only during the call.
    virtual void OnTextInput(std::string_view /*utf8*/) {}
    // The IME's composition in progress, UTF-8, with the cursor and the selected length in
    // characters; an empty text ends the composition.
    virtual void OnTextEditing(std::string_view /*utf8*/, int /*cursor*/, int /*selectionLength*/) {}
    // The window lost the focus: whatever was held is released.
    virtual void OnFocusLost() {}
    // Every event as the backend delivered it (an SDL_Event*), after the calls above. Only for
    // engine code in .cpp files that speaks to SDL anyway, such as game controllers.
    virtual void OnRawEvent(const void* /*backendEvent*/) {}
};

}  // namespace engine

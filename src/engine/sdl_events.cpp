/*
 * Drains SDL's event queue and turns it into calls on Input and on the registered listeners. Pump
 * takes each event, lets Handle sort it by type, and then passes the raw event to the listeners as
 * well. Pointer positions are brought into design space first, and Input is updated before the
 * listeners hear of a key or pointer event, so they see its new state. Quit, focus and fullscreen
 * are kept as flags, of which only the lost focus is cleared at the start of each pump.
 */
#include "engine/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/letterbox.h"
#include "engine/renderer.h"

namespace engine {

static_assert(kTouchMouseId == SDL_TOUCH_MOUSEID, "synthesised mouse events are recognised by SDL's id");
static_assert(kMouseTouchId == SDL_MOUSE_TOUCHID, "synthesised touches are recognised by SDL's id");

// Scancodes name places on the keyboard, not letters, so W, A, S and D stay in the same block on
// any layout.
Key KeyFromScancode(int scancode) {
    switch (scancode) {  // an int: codes from outside may be beyond the enumeration
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:  // Android's back button
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        default:
            return Key::Unknown;
    }
}

// Not simply SDL's number less one: SDL counts the middle button as 2 and the right as 3, while
// here right is 1 and middle is 2. Other buttons give -1, which Handle drops.
int MouseButtonIndex(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

Vec2 TouchToDesign(Vec2 normalised, int windowW, int windowH, int drawableW, int drawableH, int designW,
                   int designH) {
    return engine::WindowToDesign(TouchToWindow(normalised, windowW, windowH), windowW, windowH, drawableW,
                                  drawableH, designW, designH);
}

SdlEventPump::SdlEventPump(Input& input, Renderer* renderer) : input_(input), renderer_(renderer) {
    listeners_.reserve(8);
    // SDL starts with text input on, where an IME would take the game's keys.
    SetTextInput(false);
}

void SdlEventPump::SetTextInput(bool on) {
    // Without SDL's video nothing happens and the wish is not remembered, so a call made before
    // video starts has to be made again.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

bool SdlEventPump::textInputOn() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsTextInputActive() == SDL_TRUE;
}

// A listener added twice is still told once. Only its address is kept, so it must be removed
// before it is destroyed.
void SdlEventPump::AddListener(PlatformEventListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void SdlEventPump::RemoveListener(PlatformEventListener& listener) {
    for (PlatformEventListener*& l : listeners_) {
        if (l == &listener) {
            // Only emptied, since this may run inside Tell's loop. Erasing slot 1 while it is
            // being called would move slot 2 into its place, and the loop, going on to 2, would
            // miss that listener.
            l = nullptr;
            listenersRemoved_ = true;
        }
    }
}

template <class F>
void SdlEventPump::Tell(F&& call) {
    // Indexed: a listener may add another meanwhile; removed ones are null until the pump ends.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        // The pointer is copied out before the call, because a listener adding another may make
        // the vector reallocate. The size is read again each time round, so the newcomer hears the
        // current event too.
        if (PlatformEventListener* l = listeners_[i]) call(*l);
    }
}

void SdlEventPump::Pump() {
    // The flag covers one pump: it stays set until the next one, even if focus comes back within
    // the same batch of events.
    focusLost_ = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(&event);
        // Sent for every event, including those Handle ignores, such as a mouse event made from a
        // touch.
        Tell([&event](PlatformEventListener& l) { l.OnRawEvent(&event); });
    }
    // The empty slots go only now, when this pump's calls to the listeners are over. One emptied
    // between pumps waits here until the end of the next.
    if (listenersRemoved_) {
        std::erase(listeners_, nullptr);
        listenersRemoved_ = false;
    }
}

Vec2 SdlEventPump::WindowToDesign(Vec2 window) const {
    return renderer_ ? renderer_->WindowToDesignPoint(window) : window;
}

Vec2 SdlEventPump::TouchPosition(const void* raw) const {
    const SDL_TouchFingerEvent& f = static_cast<const SDL_Event*>(raw)->tfinger;
    SDL_Window* window = SDL_GetWindowFromID(f.windowID);
    // An event may name no existing window; the focused one then gives the size, and failing that
    // the design size does. SDL gives finger positions as fractions of the window, so some size is
    // needed to scale them.
    if (!window) window = SDL_GetKeyboardFocus();
    int w = 0;
    int h = 0;
    if (window) {
        SDL_GetWindowSize(window, &w, &h);
    } else if (renderer_) {
        w = renderer_->DesignWidth();
        h = renderer_->DesignHeight();
    }
    return WindowToDesign(TouchToWindow({f.x, f.y}, w, h));
}

void SdlEventPump::Pointer(PointerPhase phase, int64_t id, int button, Vec2 design) {
    const PlatformPointerEvent e{phase, id, button, design};
    Tell([&e](PlatformEventListener& l) { l.OnPointer(e); });
}

void SdlEventPump::Handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(raw);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(raw);
            break;
        case SDL_TEXTINPUT:
            // The text lies inside the event, which the next poll overwrites, so a listener that
            // wants it later must copy it.
            Tell([&e](PlatformEventListener& l) { l.OnTextInput(e.text.text); });
            break;
        case SDL_TEXTEDITING:
            Tell([&e](PlatformEventListener& l) {
                l.OnTextEditing(e.edit.text, e.edit.start, e.edit.length);
            });
            break;
        case SDL_MOUSEMOTION: {
            // SDL can make mouse events out of touches. The finger events are handled below, so
            // taking these too would count one tap twice.
            if (IsTouchMouse(e.motion.which)) break;
            const Vec2 at = WindowToDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            input_.MouseMove(at);
            // A move belongs to no button, hence -1; a finger's moves carry button 0, like its
            // presses.
            Pointer(PointerPhase::Move, kMousePointerId, -1, at);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (IsTouchMouse(e.button.which)) break;
            const int button = MouseButtonIndex(e.button.button);
            if (button < 0) break;
            const Vec2 at = WindowToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                input_.MouseDown(button, at);
            } else {
                input_.MouseUp(button, at);
            }
            Pointer(down ? PointerPhase::Down : PointerPhase::Up, kMousePointerId, button, at);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse of the check on mouse events: a touch made from the mouse has been
            // handled as a mouse event already.
            if (IsMouseTouch(e.tfinger.touchId)) break;
            const Vec2 at = TouchPosition(raw);
            const int64_t id = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                input_.TouchDown(id, at);
                Pointer(PointerPhase::Down, id, 0, at);
            } else if (e.type == SDL_FINGERMOTION) {
                input_.TouchMove(id, at);
                Pointer(PointerPhase::Move, id, 0, at);
            } else {
                input_.TouchUp(id, at);
                Pointer(PointerPhase::Up, id, 0, at);
            }
            break;
        }
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
            // Capture devices are not the game's to follow.
            if (audioDevices_ && e.adevice.iscapture == 0) {
                audioDevices_(e.type == SDL_AUDIODEVICEADDED ? AudioDeviceEvent::OutputAdded
                                                             : AudioDeviceEvent::OutputRemoved);
            }
            break;
        // Treated as a loss of focus. If the window reports its own loss as well, the second call
        // to LoseFocus does nothing.
        case SDL_APP_WILLENTERBACKGROUND:
            LoseFocus();
            break;
        default:
            break;
    }
}

void SdlEventPump::LoseFocus() {
    if (!hasFocus_) return;
    hasFocus_ = false;
    focusLost_ = true;
    // Keys let go while another window has the focus are not reported here, so without this they
    // would stay held. It comes before the listeners are told, so they find the input already
    // released.
    input_.ReleaseAll();
    Tell([](PlatformEventListener& l) { l.OnFocusLost(); });
}

void SdlEventPump::HandleWindow(const void* raw) {
    const SDL_WindowEvent& w = static_cast<const SDL_Event*>(raw)->window;
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hasFocus_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            LoseFocus();
            break;
        default:
            break;  // a resize needs nothing: the renderer follows the drawable at every frame
    }
}

void SdlEventPump::HandleKey(const void* raw) {
    const SDL_KeyboardEvent& k = static_cast<const SDL_Event*>(raw)->key;
    const bool down = k.type == SDL_KEYDOWN;
    const Key key = KeyFromScancode(k.keysym.scancode);
    if (down && IsFullscreenChord(key, (k.keysym.mod & KMOD_ALT) != 0)) {
        // Key repeats are passed over, or holding the keys down would flip the window back and
        // forth.
        if (k.repeat == 0 && renderer_) fullscreen_ = renderer_->ToggleFullscreen();
        // Only the press is held back. The release still reaches Input and the listeners, which
        // must therefore bear an Enter going up that never went down.
        if (key == Key::Enter) return;  // Alt+Enter is the window's, not a confirming Enter
    }
    if (key != Key::Unknown) {
        if (down) {
            input_.KeyDown(key);
        } else {
            input_.KeyUp(key);
        }
    }
    // Keys without a Key of their own are kept from Input but still reach the listeners, which can
    // tell them apart by scancode. Repeats come through too, marked by the last field.
    const KeyEvent e{key, static_cast<int>(k.keysym.scancode), down, k.repeat != 0};
    Tell([&e](PlatformEventListener& l) { l.OnKey(e); });
}

}  // namespace engine

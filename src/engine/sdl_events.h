#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/audio_types.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/platform_events.h"

namespace engine {

class Renderer;

// SDL's id of the mouse events it makes up from touches; those are dropped, the touches count.
inline constexpr uint32_t kTouchMouseId = 0xFFFFFFFFu;
// SDL's id of the touch device it makes up from the mouse; those touches are dropped likewise.
inline constexpr int64_t kMouseTouchId = -1;

// The engine key of an SDL scancode (physical keys, so W/A/S/D stay put on any layout);
// Unknown for keys the engine does not name.
Key KeyFromScancode(int scancode);
// The engine's mouse button (0 left, 1 right, 2 middle) of an SDL button; -1 for others.
int MouseButtonIndex(int sdlButton);
inline bool IsTouchMouse(uint32_t mouseWhich) {
    return mouseWhich == kTouchMouseId;
}
inline bool IsMouseTouch(int64_t touchId) {
    return touchId == kMouseTouchId;
}
// F11, or Enter while Alt is held.
inline bool IsFullscreenChord(Key key, bool altHeld) {
    return key == Key::F11 || (key == Key::Enter && altHeld);
}
// A touch's normalised window position (0..1 across and down) in window coordinates.
inline Vec2 TouchToWindow(Vec2 normalised, int windowW, int windowH) {
    return {normalised.x * static_cast<float>(windowW), normalised.y * static_cast<float>(windowH)};
}
// Where a touch lands in design pixels: the pump's mapping, as one function.
Vec2 TouchToDesign(Vec2 normalised, int windowW, int windowH, int drawableW, int drawableH, int designW,
                   int designH);

// Reads SDL's events once per frame, before Engine::RunFrame, into the engine's Input (keys,
// mouse, touches, all in design pixels) and tells listeners. Also: closing the window asks to
// quit; losing the focus releases everything held; F11 and Alt+Enter toggle desktop fullscreen;
// output audio devices coming and going go to a callback (for AudioSystem::OnDeviceEvent). Text input is off
// from the start; a text field turns it on while it has the focus.
class SdlEventPump {
public:
    // Without a renderer, window coordinates are taken as design pixels.
    SdlEventPump(Input& input, Renderer* renderer);
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // Reads every pending event.
    void Pump();

    bool quitRequested() const { return quit_; }
    bool hasFocus() const { return hasFocus_; }
    // The focus was lost during the last Pump.
    bool focusLost() const { return focusLost_; }
    bool fullscreen() const { return fullscreen_; }

    void SetAudioDeviceCallback(std::function<void(AudioDeviceEvent)> callback) {
        audioDevices_ = std::move(callback);
    }
    void AddListener(PlatformEventListener& listener);
    void RemoveListener(PlatformEventListener& listener);  // safe from inside a listener's call

    static void SetTextInput(bool on);
    static bool textInputOn();

private:
    void Handle(const void* event);
    void HandleKey(const void* event);
    void HandleWindow(const void* event);
    void LoseFocus();
    void Pointer(PointerPhase phase, int64_t id, int button, Vec2 design);
    Vec2 WindowToDesign(Vec2 window) const;
    Vec2 TouchPosition(const void* event) const;
    template <class F>
    void Tell(F&& call);

    Input& input_;
    Renderer* renderer_;
    std::vector<PlatformEventListener*> listeners_;
    bool listenersRemoved_ = false;
    std::function<void(AudioDeviceEvent)> audioDevices_;
    bool quit_ = false;
    bool hasFocus_ = true;
    bool focusLost_ = false;
    bool fullscreen_ = false;
};

}  // namespace engine

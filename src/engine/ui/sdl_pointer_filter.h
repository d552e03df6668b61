#pragma once

#include <cstdint>

namespace engine {

// SDL reports each touch twice: as a finger event and as a mouse event it synthesises from it. The
// UI takes fingers from the finger events, so the event pump drops the synthesised ones. These are
// pure so the pump's filtering can be tested without SDL; the values equal SDL's SDL_TOUCH_MOUSEID
// and SDL_MOUSE_TOUCHID (checked where SDL is included).
constexpr uint32_t kSdlTouchMouseId = 0xFFFFFFFFu;
constexpr int64_t kSdlMouseTouchId = -1;

// True for a mouse button or motion event whose `which` says SDL made it from a touch.
constexpr bool IsMouseEventFromTouch(uint32_t mouseWhich) {
    return mouseWhich == kSdlTouchMouseId;
}
// True for a finger event whose `touchId` says SDL made it from the mouse.
constexpr bool IsTouchEventFromMouse(int64_t touchId) {
    return touchId == kSdlMouseTouchId;
}

}  // namespace engine

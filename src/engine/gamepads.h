#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform_events.h"

union SDL_Event;

namespace engine {

class Input;

// What one pad shows this frame, in the layout of SDL's game controller interface.
struct PadState {
    float leftStickX = 0;  // -1 .. 1
    bool dpadLeft = false, dpadRight = false;
    bool south = false, east = false, start = false;
    bool dpadUp = false, dpadDown = false;
};

// The keys a pad holds: stick or d-pad steer, the south button jumps and grabs, the east button
// acts as Escape and Start pauses; the d-pad's up and down are the arrow keys (menus move by them).
struct PadKeys {
    bool left = false, right = false, jump = false, escape = false, pause = false;
    bool up = false, down = false;
};
PadKeys MapPad(const PadState& pad);

// Game controllers through SDL, opened and closed as they are plugged in and out; their buttons
// reach the game as keys. It listens to the platform's event pump for the plug events.
class Gamepads : public PlatformEventListener {
public:
    Gamepads();
    ~Gamepads() override;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    void HandleEvent(const SDL_Event& event);
    void OnRawEvent(const void* backendEvent) override {
        HandleEvent(*static_cast<const SDL_Event*>(backendEvent));
    }
    // Merges every open pad into the frame's keys.
    void Feed(Input& input) const;
    std::size_t count() const { return pads_.size(); }

private:
    struct Pad {
        void* controller;
        int32_t instanceId;
    };
    std::vector<Pad> pads_;
};

}  // namespace engine

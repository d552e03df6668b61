/*
 * Turns the state of the open controllers into held keys. HandleEvent keeps the pad list in step
 * with plug events, and Feed polls each pad, maps it through MapPad and hands the merged result to
 * Input. Buttons are polled rather than taken from events, so SDL's events should be pumped before
 * Feed for fresh values.
 */
#include "engine/gamepads.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input.h"

namespace engine {

namespace {
// The smallest raw reading that steers right is 16384 (16384 / 32767 is just over 0.5).
constexpr float kStickThreshold = 0.5f;

PadState ReadPad(SDL_GameController* c) {
    PadState s;
    // SDL's axis runs from -32768 to 32767, so full left comes out a hair below -1.
    s.leftStickX = static_cast<float>(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f;
    s.dpadLeft = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
    s.dpadRight = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
    s.south = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A) != 0;
    s.east = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) != 0;
    s.start = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_START) != 0;
    s.dpadUp = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
    s.dpadDown = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
    return s;
}
}  // namespace

// Left and right can both be set, when the d-pad and the stick disagree.
PadKeys MapPad(const PadState& pad) {
    PadKeys k;
    k.left = pad.dpadLeft || pad.leftStickX <= -kStickThreshold;
    k.right = pad.dpadRight || pad.leftStickX >= kStickThreshold;
    k.jump = pad.south;
    k.escape = pad.east;
    k.pause = pad.start;
    k.up = pad.dpadUp;
    k.down = pad.dpadDown;
    return k;
}

Gamepads::Gamepads() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Gamepads::~Gamepads() {
    for (const Pad& p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
}

void Gamepads::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // In an added event `which` is a device index, while in a removed event it is the instance
        // id; only the instance id is stored and compared.
        SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which);
        if (!c) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        const bool known =
            std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.instanceId == id; });
        // SDL counts opens of the same device, so this close drops just the extra reference and
        // the stored controller stays open.
        if (known)
            SDL_GameControllerClose(c);
        else
            pads_.push_back({c, id});
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        const SDL_JoystickID id = event.cdevice.which;
        auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.instanceId == id; });
        if (it != pads_.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
            pads_.erase(it);
        }
    }
}

void Gamepads::Feed(Input& input) const {
    // Pads are merged before anything is written, since PadKey overwrites the pad's share of a
    // key: fed one by one, an idle second pad would release what the first holds. With no pads
    // left everything is written as not held, which releases the keys of an unplugged one.
    PadKeys held;
    for (const Pad& p : pads_) {
        const PadKeys k = MapPad(ReadPad(static_cast<SDL_GameController*>(p.controller)));
        held.left |= k.left;
        held.right |= k.right;
        held.jump |= k.jump;
        held.escape |= k.escape;
        held.pause |= k.pause;
        held.up |= k.up;
        held.down |= k.down;
    }
    input.PadKey(Key::Left, held.left);
    input.PadKey(Key::Right, held.right);
    input.PadKey(Key::Space, held.jump);
    input.PadKey(Key::Escape, held.escape);
    input.PadKey(Key::Pause, held.pause);
    input.PadKey(Key::Up, held.up);
    input.PadKey(Key::Down, held.down);
}

}  // namespace engine

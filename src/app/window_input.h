#pragma once

#include <memory>

#include "engine/frame_input.h"
#include "engine/fwd.h"

namespace vf {

class GameApp;

// A window frame's input: SDL's events (to the engine's Input, the UI and the gamepads), then the
// game's answers to them: the window's close button is the exit dialog's Yes, losing the focus
// saves and pauses a run. The frame stops when the game is to quit.
class WindowInput : public engine::FrameInput {
public:
    WindowInput(GameApp& app, engine::Engine& engine, engine::Renderer* renderer, engine::AudioSystem& audio,
                engine::PlatformEventListener& ui);
    ~WindowInput() override;

    bool Read(engine::Engine& engine) override;

private:
    GameApp& app_;
    engine::AudioSystem& audio_;
    std::unique_ptr<engine::SdlEventPump> events_;
    std::unique_ptr<engine::Gamepads> pads_;  // hot-plugged: the pump reports them as they come and go
};

}  // namespace vf

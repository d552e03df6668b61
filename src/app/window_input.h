#pragma once

#include <cstdint>
#include <memory>

#include "engine/frame_input.h"
#include "engine/fwd.h"

namespace vf {

class GameApp;
class RunTape;

// A window frame's input: SDL's events (to the engine's Input, the UI and the gamepads), then the
// game's answers to them: the window's close button is the exit dialog's Yes, losing the focus
// saves and pauses a run. The frame stops when the game is to quit. The frame's time is the real
// time since the last frame in ticks of kTicksPerSecond, which the tape moves the clock by.
// While a replay plays, the player's input has no say: Escape goes back to the menu, Tab turns
// fast-forward on and off, and everything else is dropped.
class WindowInput : public engine::FrameInput {
public:
    static constexpr uint32_t kTicksPerSecond = 10000;

    WindowInput(GameApp& app, engine::Engine& engine, engine::Renderer* renderer, engine::AudioSystem& audio,
                engine::PlatformEventListener& ui, RunTape& tape);
    ~WindowInput() override;

    bool Read(engine::Engine& engine) override;
    // Tab was pressed during a replay: it runs several frames for each one shown.
    bool fastForward() const { return fastForward_; }

private:
    uint32_t FrameTicks(double now);
    void TakeReplayKeys(engine::Engine& engine);

    GameApp& app_;
    engine::AudioSystem& audio_;
    engine::PlatformEventListener& ui_;
    RunTape& tape_;
    bool uiHeard_ = true;
    bool fastForward_ = false;
    bool timed_ = false;
    double timedUntil_ = 0;  // the real time the ticks given so far add up to
    std::unique_ptr<engine::SdlEventPump> events_;
    std::unique_ptr<engine::Gamepads> pads_;  // hot-plugged: the pump reports them as they come and go
};

}  // namespace vf

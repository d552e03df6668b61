/*
 * Makes one window frame into engine input and a step of the clock. Read pumps SDL's events,
 * answers quit and focus loss, lets either the gamepads or the replay keys act on the Input, and
 * hands the elapsed ticks to the tape last. A quit therefore ends the frame before the clock
 * moves, and a replay's frame is stepped with the player's keys already cleared.
 */
#include "app/window_input.h"

#include <algorithm>

#include "app/game_app.h"
#include "app/quit_signals.h"
#include "engine/audio_system.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/gamepads.h"
#include "engine/input.h"
#include "engine/sdl_events.h"
#include "game/game_manager.h"
#include "game/run_tape.h"

namespace vf {

WindowInput::WindowInput(GameApp& app, engine::Engine& engine, engine::Renderer* renderer,
                         engine::AudioSystem& audio, engine::PlatformEventListener& ui, RunTape& tape)
    : app_(app),
      audio_(audio),
      ui_(ui),
      tape_(tape),
      events_(std::make_unique<engine::SdlEventPump>(engine.input(), renderer)),
      pads_(std::make_unique<engine::Gamepads>()) {
    // Matches uiHeard_, which starts out true.
    events_->AddListener(ui);
    events_->AddListener(*pads_);
    events_->SetAudioDeviceCallback([this](engine::AudioDeviceEvent e) { audio_.OnDeviceEvent(e); });
}

WindowInput::~WindowInput() = default;

bool WindowInput::Read(engine::Engine& engine) {
    const double now = engine::SystemClock().Now();
    // During a replay the UI hears nothing of the player.
    if (tape_.playing() == uiHeard_) {
        // Reached only on the frame a replay starts or ends, so the listener is added or removed
        // once per change. It comes before the pump, so this frame's events already follow the new
        // rule.
        uiHeard_ = !tape_.playing();
        if (uiHeard_)
            events_->AddListener(ui_);
        else
            events_->RemoveListener(ui_);
    }
    events_->Pump();
    // The window's close button, or a quit signal, is the exit dialog's Yes.
    if (events_->quitRequested() || QuitSignalled()) app_.OnCloseRequest();
    // The app's flag decides, not the window's: a close request that has not made the app quit
    // lets the frame go on.
    if (app_.quitRequested()) return false;
    if (events_->focusLost()) app_.OnFocusLost();
    if (tape_.playing())
        TakeReplayKeys(engine);
    else
        pads_->Feed(engine.input());
    audio_.Update(now);
    tape_.StepFrame(engine, FrameTicks(now), kTicksPerSecond);
    return true;
}

uint32_t WindowInput::FrameTicks(double now) {
    // The first frame has nothing to measure from and counts as a sixtieth of a second: 10000 / 60
    // gives 166 ticks.
    constexpr uint32_t kFirst = kTicksPerSecond / 60;
    constexpr int64_t kLongest = kTicksPerSecond;  // a stall counts as a second at most
    if (!timed_) {
        timed_ = true;
        timedUntil_ = now;
        return kFirst;
    }
    // The cast drops the fraction, but timedUntil_ moves on by whole ticks only, so the rest
    // carries over: at 60 frames a second, 166.67 gives 166, then 167.33 gives 167.
    int64_t ticks = static_cast<int64_t>((now - timedUntil_) * kTicksPerSecond);
    if (ticks > kLongest) {
        // Jumping to now forgets the rest of the stall: after 2.5 seconds the game moves by one,
        // and the next frames do not catch up.
        timedUntil_ = now;
        return static_cast<uint32_t>(kLongest);
    }
    // A frame moves the clock by at least one tick, so timedUntil_ can run slightly ahead of now;
    // later frames make up for it.
    ticks = std::max<int64_t>(ticks, 1);
    timedUntil_ += static_cast<double>(ticks) / kTicksPerSecond;
    return static_cast<uint32_t>(ticks);
}

void WindowInput::TakeReplayKeys(engine::Engine& engine) {
    engine::Input& input = engine.input();
    // Both keys have to be read before Clear, which drops them with everything else.
    if (input.GetKeyDown(engine::Key::Tab)) fastForward_ = !fastForward_;
    const bool back = input.GetKeyDown(engine::Key::Escape);
    input.Clear();
    if (back) {
        fastForward_ = false;
        if (GameManager* gm = GameManager::instance()) gm->ScorePopupBackButtonClick();
    }
}

}  // namespace vf

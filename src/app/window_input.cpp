#include "app/window_input.h"

#include "app/game_app.h"
#include "app/quit_signals.h"
#include "engine/audio_system.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/gamepads.h"
#include "engine/sdl_events.h"

namespace vf {

WindowInput::WindowInput(GameApp& app, engine::Engine& engine, engine::Renderer* renderer,
                         engine::AudioSystem& audio, engine::PlatformEventListener& ui)
    : app_(app),
      audio_(audio),
      events_(std::make_unique<engine::SdlEventPump>(engine.input(), renderer)),
      pads_(std::make_unique<engine::Gamepads>()) {
    events_->AddListener(ui);
    events_->AddListener(*pads_);
    events_->SetAudioDeviceCallback([this](engine::AudioDeviceEvent e) { audio_.OnDeviceEvent(e); });
}

WindowInput::~WindowInput() = default;

bool WindowInput::Read(engine::Engine& engine) {
    const double now = engine::SystemClock().Now();
    events_->Pump();
    // The window's close button, or a quit signal, is the exit dialog's Yes.
    if (events_->quitRequested() || QuitSignalled()) app_.OnCloseRequest();
    if (app_.quitRequested()) return false;
    if (events_->focusLost()) app_.OnFocusLost();
    pads_->Feed(engine.input());
    audio_.Update(now);
    return true;
}

}  // namespace vf

/*
 * Builds the input of one frame of a run without a window and lets the tape move the clock as the
 * last step. A quit signal or a failed script event returns early, so the clock stays where it
 * was. The game's timer is reached through the GameManager instance, which may be null.
 */
#include "app/headless_input.h"

#include <cstdio>

#include "app/autoplayer.h"
#include "app/input_script.h"
#include "app/quit_signals.h"
#include "engine/engine.h"
#include "game/game_manager.h"
#include "game/run_tape.h"

namespace vf {

HeadlessInput::HeadlessInput(const Options& options, RunTape& tape, engine::PlatformEventListener& ui)
    : options_(options), tape_(tape), ui_(ui) {}

HeadlessInput::~HeadlessInput() = default;

void HeadlessInput::SetScript(std::unique_ptr<ScriptedInput> script) {
    script_ = std::move(script);
}

bool HeadlessInput::Read(engine::Engine& engine) {
    if (QuitSignalled()) {
        if (closeRequest_) closeRequest_();
        return false;
    }
    if (script_) {
        const auto frame = static_cast<int>(engine.time().frameCount + 1);  // the frame about to run
        if (!script_->Feed(frame, engine.input(), ui_, engine.ui())) {
            std::fprintf(stderr, "vinefall: %s\n", script_->error().c_str());
            return false;
        }
    }
    if (options_.autoplay != AutoplayPolicy::None) {
        // Made on the first frame that needs it and kept, so the same bot plays on from frame to
        // frame.
        if (!bot_) bot_ = std::make_unique<Autoplayer>(options_.autoplay);
        bot_->Feed(engine.input());
    }
    if (options_.endless) TopUpEndlessTimer();
    tape_.StepFrame(engine, 1, kFramesPerSecond);
    return true;
}

void HeadlessInput::TopUpEndlessTimer() const {
    GameManager* gm = GameManager::instance();
    // With endlessUntilMeter at 500 the timer is refilled at meter 499 but no more from 500 on;
    // zero or less refills it without a limit.
    const bool topUp = options_.endlessUntilMeter <= 0 || (gm && gm->m_Meter < options_.endlessUntilMeter);
    if (gm && topUp) gm->m_Timer = GameManager::valGameTime;
}

}  // namespace vf

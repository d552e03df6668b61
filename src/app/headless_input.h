#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "app/options.h"
#include "engine/frame_input.h"
#include "engine/fwd.h"

namespace vf {

class Autoplayer;
class ScriptedInput;

// A headless frame's input on the fixed frame time: the --input script's events of the frame, the
// bot's keys and the endless timer when asked, then the fake clock moves on by one frame. A quit
// signal is the exit dialog's Yes and stops the frame; so does a tap on an element that is not
// there, with the message printed.
class HeadlessInput : public engine::FrameInput {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    HeadlessInput(const Options& options, engine::FakeClock& clock, engine::PlatformEventListener& ui);
    ~HeadlessInput() override;

    void SetScript(std::unique_ptr<ScriptedInput> script);
    void SetCloseRequest(std::function<void()> closeRequest) { closeRequest_ = std::move(closeRequest); }
    bool Read(engine::Engine& engine) override;

private:
    void TopUpEndlessTimer() const;

    const Options& options_;
    engine::FakeClock& clock_;
    engine::PlatformEventListener& ui_;
    std::unique_ptr<ScriptedInput> script_;
    std::unique_ptr<Autoplayer> bot_;
    std::function<void()> closeRequest_;
};

}  // namespace vf

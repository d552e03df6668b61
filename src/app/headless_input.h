#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "app/options.h"
#include "engine/frame_input.h"
#include "engine/fwd.h"

namespace vf {

class Autoplayer;
class RunTape;
class ScriptedInput;

// A headless frame's input on the fixed frame time: the --input script's events of the frame, the
// bot's keys and the endless timer when asked, then the clock moves on by one frame (through the
// tape, which takes a replay's frame time instead while one plays). A quit
// signal is the exit dialog's Yes and stops the frame; so does a tap on an element that is not
// there, with the message printed.
class HeadlessInput : public engine::FrameInput {
public:
    static constexpr uint32_t kFramesPerSecond = 60;  // a frame is one tick of 1/60 s

    HeadlessInput(const Options& options, RunTape& tape, engine::PlatformEventListener& ui);
    ~HeadlessInput() override;

    void SetScript(std::unique_ptr<ScriptedInput> script);
    void SetCloseRequest(std::function<void()> closeRequest) { closeRequest_ = std::move(closeRequest); }
    bool Read(engine::Engine& engine) override;

private:
    void TopUpEndlessTimer() const;

    const Options& options_;
    RunTape& tape_;
    engine::PlatformEventListener& ui_;
    std::unique_ptr<ScriptedInput> script_;
    std::unique_ptr<Autoplayer> bot_;
    std::function<void()> closeRequest_;
};

}  // namespace vf

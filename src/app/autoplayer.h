#pragma once

#include <memory>

#include "app/autoplayer_brain.h"
#include "app/autoplayer_view.h"
#include "app/options.h"
#include "engine/fwd.h"

namespace vf {

// A player for headless runs, through the keyboard as a person would use it: Left, Right and
// Space. It reads the screen every frame; the tutorial's pages it turns with Space. By policy it
// plays (the brain decides), falls (one jump, then no input) or idles (no input at all).
class Autoplayer {
public:
    explicit Autoplayer(AutoplayPolicy policy);

    // Feeds this frame's keys; call before the engine's frame.
    void Feed(engine::Input& input);
    // Reads the screen and decides this frame's keys, without pressing them.
    BotKeys Look();
    // Presses decided keys as Feed does (for keys decided earlier and played back).
    static void Press(const BotKeys& keys, engine::Input& input);

private:
    BotKeys Choose();

    AutoplayPolicy policy_;
    bool jumped_ = false;
    std::unique_ptr<AutoplayerView> view_;
    std::unique_ptr<AutoplayerBrain> brain_;
};

}  // namespace vf

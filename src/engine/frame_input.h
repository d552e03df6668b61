#pragma once

#include "engine/fwd.h"

namespace engine {

// Where a frame's input comes from. Engine::RunFrame reads it as the frame's first step: the
// platform's events (or a script's) go into the engine's Input and to the UI, and what they ask of
// the game (a button's click, a closed window) happens there, inside the frame. A window's host
// feeds it from the platform's event pump, a headless run from scripted input.
class FrameInput {
public:
    virtual ~FrameInput() = default;
    // Reads the input of the frame about to run (the engine's frameCount + 1). False stops the
    // frame there: nothing else of it runs and it is not counted.
    virtual bool Read(Engine& engine) = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>

#include "engine/fwd.h"

namespace vf {

// A simple bot for headless runs: from a rope it jumps, picks a neighbouring column, steers there
// in the air and, once it has fallen well below where it jumped, grabs a rope in reach, so the run
// keeps descending. It plays
// through the keyboard state, as a person would.
class Autoplayer {
public:
    // Feeds this frame's keys; call before the engine's frame.
    void Feed(engine::Engine& engine);

private:
    void Release(engine::Engine& engine);

    int NearestColumnBelow(const class GameManager& gm, float x, float y) const;

    int targetColumn_ = 2;
    float jumpY_ = 0;
    int hangFrames_ = 0;
    int airFrames_ = 0;
    uint32_t step_ = 0;
    bool spaceDown_ = false;
};

}  // namespace vf

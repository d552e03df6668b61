#pragma once

#include <array>
#include <cstdint>

#include "app/autoplayer_view.h"

namespace vf {

// The keys the bot holds and presses in one frame, the ones a player has.
struct BotKeys {
    bool left = false, right = false;
    bool press = false;  // the jump/grab key pressed in this frame
};

// The bot's judgement, one decision per frame from what is on screen. From a rope it jumps when
// some way down is clear of every piece it can see, as their cycles will move them, and waits
// otherwise; in the air it steers along the clearest way, taking time items and coins where that
// costs nothing, and grabs a rope that no piece will reach when the way ahead is blocked or the
// fall grows too fast to steer. Decide allocates nothing.
class AutoplayerBrain {
public:
    static constexpr int kSteps = 96;  // frames looked ahead
    static constexpr int kTargets = 9;
    // Ways down: steer toward one column, or toward one and then, from a turn frame on, another.
    static constexpr int kTurnFrames = 2;
    static constexpr int kPaths = kTargets + kTargets * (kTargets - 1) * kTurnFrames;

    BotKeys Decide(const AutoplayerView& view);

private:
    struct Path {
        float target = 0, then = 0;
        int turnStep = 0;
        bool jump = false;
        float x = 0, y = 0, vx = 0, vy = 0;
        bool firstLeft = false, firstRight = false;
        int hitStep = -1;   // first frame whose box touches a piece; -1: none as far as seen
        int grabStep = -1;  // first frame with a rope in reach that no piece reaches after it
        float grabX = 0, grabY = 0;
        int timeItems = 0, coins = 0;
        uint64_t taken = 0;
        bool done = false;
    };
    struct Hang {
        bool active = false;
        float x = 0, y = 0;
        int hitStep = -1;  // first frame a piece reaches the hanging character; -1: none
    };

    BotKeys DecideOnRope(const AutoplayerView& view);
    BotKeys DecideInAir(const AutoplayerView& view);
    const Path& Plan(const AutoplayerView& view, bool jump, Hang& hang);
    void StartPaths(const AutoplayerView& view, bool jump, bool withTurns);
    void Simulate(const AutoplayerView& view, Hang& hang);
    void Advance(Path& path, int step) const;
    void Check(Path& path, int step, const AutoplayerView& view) const;
    int Best(const AutoplayerView& view) const;
    float Score(const Path& path, const AutoplayerView& view) const;
    static bool LeadsDown(const Path& path);

    std::array<Path, kPaths> paths_{};
    int pathCount_ = 0;
    std::array<BotHazard, AutoplayerView::kMaxHazards> future_{};  // the pieces further along
    std::array<float, AutoplayerView::kMaxHazards> reachY_{};      // how far each reaches up and down
    int waitFrames_ = 0;
};

}  // namespace vf

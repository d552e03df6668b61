#include "app/autoplayer_brain.h"

#include <algorithm>
#include <cmath>

#include "app/autoplayer_hazards.h"
#include "game/game_manager.h"
#include "game/game_player.h"

namespace vf {

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kUnit = GameManager::valMeterToPixel;
constexpr float kGravity = 9.81f * kUnit;
constexpr float kJumpSpeed = GameManager::valPlayerJumpPower * kUnit;
constexpr float kMoveSpeed = GameManager::valPlayerMoveSpeed * kUnit;
constexpr float kFallCap = -GameManager::valPlayerMinVelocityY * kUnit;
constexpr float kMaxX = GameManager::valPlayerMoveMaxXDistance;
constexpr float kReach = GameManager::valPlayerRopeMaxDistance - 4;
// The collision box with a margin for the physics step falling between frames.
constexpr float kHalfWidth = GamePlayer::valColliderSizeX / 2 + 8;
constexpr float kHalfHeight = GamePlayer::valColliderSizeY / 2 + 8;
constexpr float kSteerDeadband = 10;
constexpr float kPhysicsStep = 0.02f;

// Columns of ropes and of items, where a way down is looked for.
constexpr std::array<float, AutoplayerBrain::kTargets> kTargetX = {-400, -300, -200, -100, 0,
                                                                   100,  200,  300,  400};

// Frames after which a way down turns toward its second column.
constexpr std::array<int, AutoplayerBrain::kTurnFrames> kTurnStep = {20, 45};

// Frames a rope on the way must stay clear of every piece after the grab.
constexpr int kRopeClearSteps = 30;

// Falling faster than this, the bot takes a safe rope: at the fall cap it could not steer.
constexpr float kGrabSpeed = 2800;
// A piece that reaches the hanging character within this many frames makes it leave at once.
constexpr int kPanicSteps = 30;
// Frames a rope to grab must stay clear: longer than a spear's hold and a rail blade's run.
constexpr int kHangSteps = 150;
// After this long on one rope with no clear way, it takes the way that stays clear longest.
constexpr int kMaxWaitFrames = 240;

// Pieces move only sideways, so a piece whose band is away from the box's height is passed over
// before its shape is looked at.
bool TouchesAny(const BotHazard* hazards, const float* reachY, int count, const BotBox& box) {
    for (int i = 0; i < count; ++i) {
        if (std::fabs(hazards[i].y - box.y) >= reachY[i] + box.halfHeight) continue;
        if (HazardTouches(hazards[i], box)) return true;
    }
    return false;
}

}  // namespace

BotKeys AutoplayerBrain::Decide(const AutoplayerView& view) {
    if (!view.running) return {};
    return view.onRope ? DecideOnRope(view) : DecideInAir(view);
}

// The straight ways first; with turns, the ways that turn toward a second column as well.
void AutoplayerBrain::StartPaths(const AutoplayerView& v, bool jump, bool withTurns) {
    size_t n = 0;
    auto add = [&](float target, float then, int turnStep) {
        Path& p = paths_[n++];
        p = Path{};
        p.target = target;
        p.then = then;
        p.turnStep = turnStep;
        p.jump = jump;
        p.x = v.x;
        p.y = v.y;
        p.vx = jump ? 0 : v.vx;
        p.vy = jump ? 0 : v.vy;
        if (!jump) {
            p.firstLeft = p.target < v.x - kSteerDeadband;
            p.firstRight = !p.firstLeft && p.target > v.x + kSteerDeadband;
        }
    };
    for (float x : kTargetX) add(x, x, kSteps + 1);
    for (size_t a = 0; withTurns && a < kTargetX.size(); ++a) {
        for (size_t b = 0; b < kTargetX.size(); ++b) {
            if (a == b) continue;
            for (int turn : kTurnStep) add(kTargetX[a], kTargetX[b], turn);
        }
    }
    pathCount_ = static_cast<int>(n);
}

// One frame of the character as the run moves it: the physics step, then the controls and the
// limits the run controller applies after it.
void AutoplayerBrain::Advance(Path& p, int step) const {
    if (p.jump && step == 1) {  // the frame of the jump: the body hangs until the press
        p.vy = kJumpSpeed;
        return;
    }
    const float target = step >= p.turnStep ? p.then : p.target;
    const bool left = target < p.x - kSteerDeadband;
    const bool right = !left && target > p.x + kSteerDeadband;
    p.vy -= kGravity * kDt;
    p.x += p.vx * kDt;
    p.y += p.vy * kDt;
    p.vx = left ? -kMoveSpeed : (right ? kMoveSpeed : p.vx * 0.75f);
    if (p.vy < -kFallCap) {
        p.vx = 0;
        p.vy = -kFallCap;
    }
    if (p.x >= kMaxX) {
        p.x = kMaxX;
        p.vx = std::min(p.vx, 0.0f);
    } else if (p.x <= -kMaxX) {
        p.x = -kMaxX;
        p.vx = std::max(p.vx, 0.0f);
    }
}

// Items taken and ropes in reach at this frame of a path.
void AutoplayerBrain::Check(Path& p, int step, const AutoplayerView& v) const {
    for (int i = 0; i < v.itemCount && i < 64; ++i) {
        const BotItem& item = v.items[static_cast<size_t>(i)];
        const uint64_t bit = uint64_t{1} << i;
        if ((p.taken & bit) != 0) continue;
        const float r = item.radius * 0.7f;
        if (std::fabs(item.x - p.x) < kHalfWidth + r && std::fabs(item.y - p.y) < kHalfHeight + r) {
            p.taken |= bit;
            ++(item.time ? p.timeItems : p.coins);
        }
    }
    if (p.grabStep >= 0 || step < 6 || (p.jump && p.y > v.y - 150)) return;
    for (int i = 0; i < v.ropeCount; ++i) {
        const BotRope& rope = v.ropes[static_cast<size_t>(i)];
        if (rope.InReach(p.x, p.y, kReach)) {
            p.grabStep = step;
            rope.NearPoint(p.x, p.y, p.grabX, p.grabY);
            return;
        }
    }
}

void AutoplayerBrain::Simulate(const AutoplayerView& v, Hang& hang) {
    const int n = v.hazardCount;
    std::copy(v.hazards.begin(), v.hazards.begin() + n, future_.begin());
    for (int i = 0; i < n; ++i) {
        float cx = 0, cy = 0, hw = 0, hh = 0;
        HazardExtent(future_[static_cast<size_t>(i)], cx, cy, hw, hh);
        reachY_[static_cast<size_t>(i)] = hh;
    }
    const int godSteps = v.invulnerable ? static_cast<int>(v.godTime / kDt) : 0;
    const BotBox hangBox{hang.x, hang.y, kHalfWidth, kHalfHeight};
    for (int step = 1; step <= kHangSteps; ++step) {
        if (step > kSteps) {  // only the hanging character is looked after further
            if (!hang.active || hang.hitStep >= 0) break;
            for (int i = 0; i < n; ++i) StepHazard(future_[static_cast<size_t>(i)], kDt);
            if (TouchesAny(future_.data(), reachY_.data(), n, hangBox)) hang.hitStep = step;
            continue;
        }
        for (int i = 0; i < pathCount_; ++i) {
            Path& p = paths_[static_cast<size_t>(i)];
            if (p.done) continue;
            Advance(p, step);
            Check(p, step, v);
            // Below the screen's edge nothing is known: as far as seen, the way is clear.
            if (p.y - kHalfHeight < v.viewBottom) p.done = true;
        }
        // A piece sweeps between two frames: the box is checked against both.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < pathCount_; ++i) {
                Path& p = paths_[static_cast<size_t>(i)];
                if (step <= godSteps) continue;
                // A rope a piece will reach is no way out: look for another one further on.
                if (p.grabStep >= 0 && step >= p.grabStep &&
                    TouchesAny(future_.data(), reachY_.data(), n,
                               {p.grabX, p.grabY, kHalfWidth, kHalfHeight}))
                    p.grabStep = -1;
                if (p.done) continue;
                // The physics moves the body in steps of its own, up to one step off the frames.
                const BotBox box{p.x, p.y, kHalfWidth + std::fabs(p.vx) * kPhysicsStep,
                                 kHalfHeight + std::fabs(p.vy) * kPhysicsStep};
                if (TouchesAny(future_.data(), reachY_.data(), n, box)) {
                    p.hitStep = step;
                    p.done = true;
                }
            }
            if (hang.active && hang.hitStep < 0 && step > godSteps &&
                TouchesAny(future_.data(), reachY_.data(), n, hangBox))
                hang.hitStep = step;
            if (pass == 0) {
                for (int i = 0; i < n; ++i) StepHazard(future_[static_cast<size_t>(i)], kDt);
            }
        }
    }
}

// A way that is blocked further down but passes a rope first leads down as well.
// Its rope must stay clear for a while after the grab, as far as the look ahead goes.
bool AutoplayerBrain::LeadsDown(const Path& p) {
    const bool ropeOnTheWay = p.grabStep >= 0 && p.grabStep + kRopeClearSteps <= kSteps;
    return p.hitStep < 0 || (ropeOnTheWay && p.grabStep + 3 < p.hitStep);
}

float AutoplayerBrain::Score(const Path& p, const AutoplayerView& v) const {
    if (p.hitStep >= 0 && LeadsDown(p)) return 500 + static_cast<float>(p.grabStep);
    if (p.hitStep >= 0) return static_cast<float>(p.hitStep);
    float s = 1000 + 150.0f * static_cast<float>(p.timeItems) + 15.0f * static_cast<float>(p.coins);
    if (p.grabStep >= 0) s += 30;
    s -= 0.01f * std::fabs(p.target - v.x) + 0.02f * std::fabs(p.then);
    return s;
}

int AutoplayerBrain::Best(const AutoplayerView& v) const {
    int best = 0;
    float bestScore = -1;
    for (int i = 0; i < pathCount_; ++i) {
        const float s = Score(paths_[static_cast<size_t>(i)], v);
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    return best;
}

// The best way down: a straight one when one is clear, else one that turns on the way.
const AutoplayerBrain::Path& AutoplayerBrain::Plan(const AutoplayerView& v, bool jump, Hang& hang) {
    StartPaths(v, jump, false);
    Simulate(v, hang);
    const Path* best = &paths_[static_cast<size_t>(Best(v))];
    if (best->hitStep < 0) return *best;
    StartPaths(v, jump, true);
    hang.hitStep = -1;
    Simulate(v, hang);
    return paths_[static_cast<size_t>(Best(v))];
}

BotKeys AutoplayerBrain::DecideOnRope(const AutoplayerView& v) {
    Hang hang;
    hang.active = true;
    hang.x = v.x;
    hang.y = v.y;
    const Path& best = Plan(v, true, hang);
    BotKeys keys;
    const bool clear = LeadsDown(best);
    const bool threatened = hang.hitStep >= 0 && hang.hitStep <= kPanicSteps;
    if (clear || threatened || ++waitFrames_ > kMaxWaitFrames) {
        keys.press = true;
        waitFrames_ = 0;
    }
    return keys;
}

BotKeys AutoplayerBrain::DecideInAir(const AutoplayerView& v) {
    waitFrames_ = 0;
    Hang hang;
    for (int i = 0; i < v.ropeCount; ++i) {
        const BotRope& rope = v.ropes[static_cast<size_t>(i)];
        if (!rope.InReach(v.x, v.y, kReach)) continue;
        hang.active = true;
        rope.NearPoint(v.x, v.y, hang.x, hang.y);
        break;
    }
    const Path& best = Plan(v, false, hang);
    BotKeys keys;
    keys.left = best.firstLeft;
    keys.right = best.firstRight;
    const bool safeHang = hang.active && hang.hitStep < 0;
    if (safeHang && (!LeadsDown(best) || v.vy < -kGrabSpeed)) keys.press = true;
    return keys;
}

}  // namespace vf

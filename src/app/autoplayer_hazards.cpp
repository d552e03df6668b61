/*
 * Predicts how trap pieces move through their cycles and tests their harmful areas against the
 * character's box. StepHazard advances a BotHazard in place by one frame, HazardExtent turns its
 * present state into a rectangle, and HazardTouches compares that with a box. The whole cycle
 * state is in the BotHazard, so a caller can step a copy many frames ahead without moving the real
 * piece.
 */
#include "app/autoplayer_hazards.h"

#include <algorithm>
#include <cmath>

#include "game/game_trap_piece_arrow_launcher.h"
#include "game/game_trap_piece_spear.h"

namespace vf {

namespace {
// Sizes of the harmful areas of the piece templates.
constexpr float kBladeRadius = 60;
constexpr float kSpearHalfHeight = 12;
constexpr float kArrowHalfWidth = 55;
constexpr float kArrowHalfHeight = 8;

// The anchor runs between -hideLength (pulled back) and 0 (full thrust). At either end it is
// clamped, a hold starts and the direction turns; the frame that uses up the hold does not move
// the spear.
void StepSpear(BotHazard& h, float dt) {
    if (h.stopTimer > 0) {
        h.stopTimer -= dt;
        return;
    }
    h.anchor += static_cast<float>(h.moveDirection) * GameTrapPieceSpear::valSpearSpeed * dt;
    if (h.moveDirection > 0 && h.anchor >= 0) {
        h.anchor = 0;
        h.stopTimer = GameTrapPieceSpear::valSpearPierceStopTime;
        h.moveDirection = -1;
    } else if (h.moveDirection < 0 && h.anchor <= -h.hideLength) {
        h.anchor = -h.hideLength;
        h.stopTimer = GameTrapPieceSpear::valSpearHideStopTime;
        h.moveDirection = 1;
    }
}

// The overshoot at an end is dropped: from 0.98 with a step of 0.05 the blade stops on 1, turns,
// and is at 0.95 a frame later.
void StepRail(BotHazard& h, float dt) {
    const float step = h.lerpPerSec * dt;
    if (h.direction <= 0) {
        h.lerp -= step;
        if (h.lerp <= 0) {
            h.lerp = 0;
            h.direction = 1;
        }
    } else {
        h.lerp += step;
        if (h.lerp >= 1) {
            h.lerp = 1;
            h.direction = -1;
        }
    }
}

void StepArrow(BotHazard& h, float dt) {
    if (h.delay > 0) {
        h.delay -= dt;
        return;
    }
    h.arrowX += GameTrapPieceArrowLauncher::valArrowSpeed * dt;
    if (h.arrowX >= GameTrapPieceArrowLauncher::valArrowPosX) {
        h.arrowX = -GameTrapPieceArrowLauncher::valArrowPosX;
        h.delay = GameTrapPieceArrowLauncher::valLauncherDelay;
    }
}

// Measures from the circle's centre to the nearest point of the box. With r 60 and a box 70 and 50
// away with half sizes of 20, dx is 50 and dy 30, and 3400 < 3600 touches.
bool CircleTouchesBox(float cx, float cy, float r, const BotBox& b) {
    const float dx = std::max(std::fabs(cx - b.x) - b.halfWidth, 0.0f);
    const float dy = std::max(std::fabs(cy - b.y) - b.halfHeight, 0.0f);
    return dx * dx + dy * dy < r * r;
}

}  // namespace

void StepHazard(BotHazard& h, float dt) {
    switch (h.kind) {
        case BotHazardKind::Spear:
            StepSpear(h, dt);
            break;
        case BotHazardKind::RailBlade:
            StepRail(h, dt);
            break;
        case BotHazardKind::Arrow:
            StepArrow(h, dt);
            break;
        case BotHazardKind::Blade:
            break;
    }
}

void HazardExtent(const BotHazard& h, float& cx, float& cy, float& halfWidth, float& halfHeight) {
    cy = h.y;
    switch (h.kind) {
        case BotHazardKind::Spear: {
            // The box runs from the anchor along the spear's own x for its whole length.
            const float a = h.x + h.side * h.anchor;
            // With x 500, side -1, anchor -100 and length 300, a is 600 and b is 300: the centre
            // is 450 and the half width 150. Facing -x puts b below a, hence the fabs.
            const float b = h.x + h.side * (h.anchor + h.length);
            cx = (a + b) / 2;
            halfWidth = std::fabs(b - a) / 2;
            halfHeight = kSpearHalfHeight;
            return;
        }
        case BotHazardKind::Arrow:
            cx = h.x + h.side * h.arrowX;
            halfWidth = kArrowHalfWidth;
            halfHeight = kArrowHalfHeight;
            return;
        case BotHazardKind::RailBlade: {
            const float t = std::clamp(h.lerp, 0.0f, 1.0f);
            cx = h.x + h.startX + (h.endX - h.startX) * t;
            halfWidth = halfHeight = kBladeRadius;
            return;
        }
        case BotHazardKind::Blade:
            cx = h.x;
            halfWidth = halfHeight = kBladeRadius;
            return;
    }
}

bool HazardTouches(const BotHazard& h, const BotBox& box) {
    float cx = 0, cy = 0, hw = 0, hh = 0;
    HazardExtent(h, cx, cy, hw, hh);
    // The extent of a blade is a square, whose corners lie outside the circle, so blades get the
    // exact test.
    if (h.kind == BotHazardKind::Blade || h.kind == BotHazardKind::RailBlade)
        return CircleTouchesBox(cx, cy, kBladeRadius, box);
    return std::fabs(cx - box.x) < hw + box.halfWidth && std::fabs(cy - box.y) < hh + box.halfHeight;
}

}  // namespace vf

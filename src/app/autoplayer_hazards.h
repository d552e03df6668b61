#pragma once

#include "app/autoplayer_view.h"

namespace vf {

// The character's box as the bot keeps it clear of harm: the collision box and a safety margin.
struct BotBox {
    float x = 0, y = 0, halfWidth = 0, halfHeight = 0;
};

// Moves a piece one frame further along its cycle, the way the piece itself moves.
void StepHazard(BotHazard& hazard, float dt);
// Whether the piece's harmful area touches the box now.
bool HazardTouches(const BotHazard& hazard, const BotBox& box);
// The piece's harmful area as a rectangle around its centre (a blade's circle as its square).
void HazardExtent(const BotHazard& hazard, float& cx, float& cy, float& halfWidth, float& halfHeight);

}  // namespace vf

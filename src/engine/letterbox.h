#pragma once

#include "engine/math.h"

namespace engine {

// Where the design area sits inside a drawable: a uniform scale that keeps the aspect
// ratio and a pixel-aligned offset, with black bars filling the rest.
struct Letterbox {
    float scale = 0;  // drawable pixels per design pixel
    int offsetX = 0;  // drawable pixel where design x = 0 lands
    int offsetY = 0;  // drawable pixel where design y = 0 lands
    int width = 0;    // drawable pixels covered by the design area
    int height = 0;
};

// The one mapping from design space to a drawable of the given size. A drawable or
// design size that is zero or negative (a minimised window) gives a zero scale.
Letterbox ComputeLetterbox(int drawableW, int drawableH, int designW, int designH);

Vec2 DesignToDrawable(const Letterbox& box, Vec2 design);

// Window coordinates (what pointer events report) to design coordinates. On high-DPI
// displays the drawable is larger than the window, so both sizes are needed. Points
// over the black bars map outside 0..design size; a degenerate window maps to (0, 0).
Vec2 WindowToDesign(Vec2 window, int windowW, int windowH, int drawableW, int drawableH, int designW,
                    int designH);

}  // namespace engine

/*
 * Fits a design area into a drawable and converts points between the two spaces. WindowToDesign
 * computes the same box as drawing does, then undoes its offset and scale.
 */
#include "engine/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox ComputeLetterbox(int drawableW, int drawableH, int designW, int designH) {
    Letterbox box;
    if (drawableW <= 0 || drawableH <= 0 || designW <= 0 || designH <= 0) return box;
    // The tighter axis decides: 1280x720 in 1920x1200 gives ratios 1.5 and 1.67, so scale 1.5,
    // size 1920x1080 and offsetY 60.
    box.scale = std::min(static_cast<float>(drawableW) / static_cast<float>(designW),
                         static_cast<float>(drawableH) / static_cast<float>(designH));
    // The cap keeps rounding from exceeding the drawable, so the offsets are never negative.
    box.width = std::min(drawableW, static_cast<int>(std::lround(static_cast<float>(designW) * box.scale)));
    box.height = std::min(drawableH, static_cast<int>(std::lround(static_cast<float>(designH) * box.scale)));
    box.offsetX = (drawableW - box.width) / 2;
    box.offsetY = (drawableH - box.height) / 2;
    return box;
}

Vec2 DesignToDrawable(const Letterbox& box, Vec2 design) {
    return {static_cast<float>(box.offsetX) + design.x * box.scale,
            static_cast<float>(box.offsetY) + design.y * box.scale};
}

Vec2 WindowToDesign(Vec2 window, int windowW, int windowH, int drawableW, int drawableH, int designW,
                    int designH) {
    const Letterbox box = ComputeLetterbox(drawableW, drawableH, designW, designH);
    if (windowW <= 0 || windowH <= 0 || box.scale <= 0) return {};
    // On a 960 wide window with a 1920 wide drawable, x 480 becomes 960 before the box is undone.
    const float drawableX = window.x * static_cast<float>(drawableW) / static_cast<float>(windowW);
    const float drawableY = window.y * static_cast<float>(drawableH) / static_cast<float>(windowH);
    return {(drawableX - static_cast<float>(box.offsetX)) / box.scale,
            (drawableY - static_cast<float>(box.offsetY)) / box.scale};
}

}  // namespace engine

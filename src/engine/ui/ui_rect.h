#pragma once

#include "engine/math.h"

namespace engine {

// The design area every canvas covers: 1080 x 1920 portrait, letterboxed into the window by the
// renderer before pointer positions reach the UI.
constexpr float kUiDesignWidth = 1080.0f;
constexpr float kUiDesignHeight = 1920.0f;

// A rectangle in design pixels as it appears on screen: origin at the top-left corner of the
// design area, x to the right, y DOWN (the space of pointer positions and of the renderer's quads).
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the right and bottom edges, so two rectangles that touch never both hold a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    bool operator==(const UiRect&) const = default;
};

// The edges of a nine-slice picture, in the sprite's own pixels (its size at design scale): the
// corners keep that size, the edges stretch along their side, the centre both ways. All zero is a
// plain stretched picture.
struct UiSliceBorder {
    float left = 0, right = 0, top = 0, bottom = 0;

    bool IsEmpty() const { return left <= 0 && right <= 0 && top <= 0 && bottom <= 0; }
    bool operator==(const UiSliceBorder&) const = default;
};

// The largest rectangle of the aspect of `contentSize` centred inside `bounds`; `bounds` itself when
// either size is degenerate. Used for images that preserve their sprite's aspect.
UiRect FitPreservingAspect(const UiRect& bounds, Vec2 contentSize);

}  // namespace engine

#pragma once

#include "engine/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Where a UI rectangle sits, resolved against its parents. Layout is authored y UP: anchors and
// pivots run 0..1 from the left and the BOTTOM of the parent, anchored positions and local
// positions have +y upward, like the game's world. Resolved rectangles (UiRect) are y down.
//
// `position` is the rectangle's pivot in canvas space (design pixels, origin at the bottom-left of
// the design area, y up); `scale` is the product of the local scales from the canvas down (negative
// for a mirrored rectangle). `size` is the rectangle's own, unscaled size.
struct UiPlacement {
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 scale{1, 1};

    // The rectangle's corners relative to its pivot, in its own unscaled units (y up).
    Vec2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
    Vec2 LocalMax() const { return {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}; }

    // A point given relative to the pivot in local units (y up) mapped to canvas space (y up).
    Vec2 ToCanvas(Vec2 local) const {
        return {position.x + local.x * scale.x, position.y + local.y * scale.y};
    }
    // The box spanned by two local points, on screen (y down).
    UiRect ToDesignRect(Vec2 localMin, Vec2 localMax) const;
    // The whole rectangle on screen (y down).
    UiRect ToDesignRect() const { return ToDesignRect(LocalMin(), LocalMax()); }
    bool mirroredX() const { return scale.x < 0; }
    bool mirroredY() const { return scale.y < 0; }
};

// The placement of a canvas: the whole design area, pivot at its centre.
UiPlacement CanvasPlacement();

// The layout parameters of one rectangle, as a RectTransform holds them.
struct UiLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;  // pivot relative to the anchors' reference point, y up
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
};

// Resolves a child rectangle inside its parent. The anchors pick two points of the parent's rect;
// the child's size is the distance between them plus sizeDelta; its pivot sits at the anchored
// position from the point between the anchors interpolated by the child's pivot.
UiPlacement ResolvePlacement(const UiPlacement& parent, const UiLayout& layout);

}  // namespace engine

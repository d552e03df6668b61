/*
 * Resolves nested y-up rectangles into canvas space and turns them into y-down screen boxes.
 * CanvasPlacement gives the root, ResolvePlacement derives a child from its parent's finished
 * result, and ToDesignRect flips y as the last step. Parents must therefore be resolved before
 * their children.
 */
#include "engine/ui/ui_placement.h"

#include <cmath>

namespace engine {

UiRect UiPlacement::ToDesignRect(Vec2 localMin, Vec2 localMax) const {
    const Vec2 a = ToCanvas(localMin);
    const Vec2 b = ToCanvas(localMax);
    // A negative scale swaps the mapped corners, so they are sorted again to keep width and height
    // from going negative.
    const float left = std::fmin(a.x, b.x);
    const float right = std::fmax(a.x, b.x);
    const float bottom = std::fmin(a.y, b.y);
    const float top = std::fmax(a.y, b.y);
    return {left, kUiDesignHeight - top, right - left, top - bottom};
}

UiPlacement CanvasPlacement() {
    UiPlacement p;
    p.size = {kUiDesignWidth, kUiDesignHeight};
    p.pivot = {0.5f, 0.5f};
    p.position = {kUiDesignWidth * 0.5f, kUiDesignHeight * 0.5f};
    p.scale = {1, 1};
    return p;
}

UiPlacement ResolvePlacement(const UiPlacement& parent, const UiLayout& layout) {
    const Vec2 parentMin = parent.LocalMin();
    const Vec2 span{(layout.anchorMax.x - layout.anchorMin.x) * parent.size.x,
                    (layout.anchorMax.y - layout.anchorMin.y) * parent.size.y};
    const Vec2 anchorLow{parentMin.x + layout.anchorMin.x * parent.size.x,
                         parentMin.y + layout.anchorMin.y * parent.size.y};
    const Vec2 reference{anchorLow.x + span.x * layout.pivot.x, anchorLow.y + span.y * layout.pivot.y};
    const Vec2 pivotInParent = reference + layout.anchoredPosition;

    UiPlacement child;
    // Sizes stay unscaled: a parent 1080 wide with anchors 0 to 1 and sizeDelta -40 gives 1040.
    child.size = span + layout.sizeDelta;
    child.pivot = layout.pivot;
    child.position = parent.ToCanvas(pivotInParent);
    child.scale = {parent.scale.x * layout.localScale.x, parent.scale.y * layout.localScale.y};
    return child;
}

}  // namespace engine

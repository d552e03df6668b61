/*
 * Numbers the children that take part and turns each number into a cell position.
 */
#include "engine/ui/grid_layout_group.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Vec2 GridLayoutGroup::CellPosition(int index, Vec2 childPivot) const {
    const int column = index % constraintCount_;
    const int row = index / constraintCount_;
    const float left = padding_.x + static_cast<float>(column) * (cellSize_.x + spacing_.x);
    const float top = padding_.y + static_cast<float>(row) * (cellSize_.y + spacing_.y);
    // With 100 x 100 cells, 3 columns, no spacing or padding and a centred pivot, index 4 is
    // column 1, row 1 and gives (150, -150).
    return {left + childPivot.x * cellSize_.x, -(top + (1 - childPivot.y) * cellSize_.y)};
}

void GridLayoutGroup::Apply() {
    int index = 0;
    for (GameObject* child : gameObject().children()) {
        // Skipped children do not advance the index, so they leave no gap.
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(cellSize_);
        rt->SetAnchoredPosition(CellPosition(index, rt->pivot()));
        ++index;
    }
}

}  // namespace engine

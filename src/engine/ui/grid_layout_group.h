#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

// Lays out the active children of its object in a grid of equal cells, row by row from the top-left
// corner of its rectangle: `constraintCount` cells per row (at least 1), `spacing` between cells,
// `padding` (left, top) before the first. Each laid-out child is anchored at the parent's top-left,
// sized to the cell, and keeps its own pivot. Runs after the updates each frame and on Apply().
class GridLayoutGroup : public Behaviour {
public:
    Vec2 cellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) { cellSize_ = s; }
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { spacing_ = s; }
    Vec2 padding() const { return padding_; }
    void SetPadding(Vec2 leftTop) { padding_ = leftTop; }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int columns) { constraintCount_ = columns < 1 ? 1 : columns; }

    void Apply();
    // The anchored position (y up, from the parent's top-left) of a cell's pivot.
    Vec2 CellPosition(int index, Vec2 childPivot) const;

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_;
    Vec2 padding_;
    int constraintCount_ = 1;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/fwd.h"
#include "engine/ui/ui_rect.h"

namespace vf {

// One element the keyboard focus can land on, where it is on screen (design pixels, y down).
struct FocusItem {
    engine::Selectable* selectable = nullptr;
    engine::UiRect rect;
};

enum class FocusMove : uint8_t { Up, Down, Left, Right, Next, Previous };

// Puts the items in reading order: rows from the top, each row from the left. An item joins the
// row of the topmost item not yet placed when its centre lies within half that item's height of it.
void SortReadingOrder(std::vector<FocusItem>& items);

// Where focus goes from `current` (an index into `items`, in reading order): Next and Previous
// walk the order and wrap around; the arrows go to the nearest item whose centre lies that way,
// an item straight in line counting nearer than one off to the side, and stay when none does.
// A current of -1 (no focus yet) goes to the first item. Gives -1 only for no items.
int MoveFocus(std::span<const FocusItem> items, int current, FocusMove move);

}  // namespace vf

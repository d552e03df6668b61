#pragma once

#include <string_view>

#include "engine/ui/ui_rect.h"

namespace vf::ui {

// The nine-slice border of the interface art drawn at many sizes (dialog frames, wide buttons and
// their pressed pictures), in the sprite's pixels; empty for art that is simply stretched.
engine::UiSliceBorder SliceBorderOf(std::string_view sprite);

}  // namespace vf::ui

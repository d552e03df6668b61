#include "framework/ui_slices.h"

namespace vf::ui {

engine::UiSliceBorder SliceBorderOf(std::string_view sprite) {
    // dialog_frame (240 x 240): the wood rim and the panel's rounded corner end 50 px in.
    if (sprite == "dialog_frame") return {50, 50, 50, 50};
    // btn_wide (420 x 140): rounded ends of radius 48 and a 18 px shadow under the face.
    // btn_wide_quiet is the same shape in cream.
    if (sprite == "btn_wide" || sprite == "btn_wide_pressed" || sprite == "btn_wide_quiet" ||
        sprite == "btn_wide_quiet_pressed")
        return {60, 60, 60, 66};
    // focus_ring (160 x 160): the halo and the ring's rounded corner end 60 px in.
    if (sprite == "focus_ring") return {60, 60, 60, 60};
    // icon_panel (240 x 240): the inset's rounded corner ends 40 px in.
    if (sprite == "icon_panel") return {40, 40, 40, 40};
    return {};
}

}  // namespace vf::ui

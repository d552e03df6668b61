#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// A sprite (by atlas frame name) stretched over its rectangle, or a plain coloured rectangle when
// it has no sprite. The horizontal fill amount keeps the part of the sprite from its left edge up
// to that fraction of its width (0 shows nothing, 1 all of it). With a slice border the sprite is
// drawn as nine slices (frames and buttons that grow without thickening their edges); a sliced image
// with a fill below 1 puts its nine slices into the kept part. A raycast target by default.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string_view name) { sprite_.assign(name); }
    // A sprite shown instead of `sprite` while set (a button's pressed picture); empty for none.
    const std::string& overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::string_view name) { overrideSprite_.assign(name); }
    const std::string& activeSprite() const { return overrideSprite_.empty() ? sprite_ : overrideSprite_; }

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
    // The nine-slice border in the sprite's pixels; all zero (the default) stretches the sprite.
    const UiSliceBorder& sliceBorder() const { return sliceBorder_; }
    void SetSliceBorder(float left, float right, float top, float bottom) {
        sliceBorder_ = {std::max(left, 0.0f), std::max(right, 0.0f), std::max(top, 0.0f),
                        std::max(bottom, 0.0f)};
    }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

private:
    std::string sprite_;
    std::string overrideSprite_;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    UiSliceBorder sliceBorder_;
};

}  // namespace engine

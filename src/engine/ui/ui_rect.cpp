/*
 * Scales content to fit a box by the tighter axis: a 200 x 100 picture in 100 x 100 becomes 100 x
 * 50 at y offset 25.
 */
#include "engine/ui/ui_rect.h"

namespace engine {

UiRect FitPreservingAspect(const UiRect& bounds, Vec2 contentSize) {
    if (contentSize.x <= 0 || contentSize.y <= 0 || bounds.width <= 0 || bounds.height <= 0) return bounds;
    const float scale = std::fmin(bounds.width / contentSize.x, bounds.height / contentSize.y);
    const float w = contentSize.x * scale;
    const float h = contentSize.y * scale;
    return {bounds.x + (bounds.width - w) * 0.5f, bounds.y + (bounds.height - h) * 0.5f, w, h};
}

}  // namespace engine

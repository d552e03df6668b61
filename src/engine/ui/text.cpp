#include "engine/ui/text.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Text::SetText(std::string_view text) {
    if (key_.text != text) key_.text.assign(text);
}

void Text::SetLanguage(TextLanguage language) {
    language_ = language;
    key_.face = FaceForLanguage(language);
}

const TextTexture* Text::Prepare(const UiPlacement& placement) {
    if (key_.text.empty()) return nullptr;
    TextCache& cache = engine().ui().texts();
    if (cacheId_ == 0) cacheId_ = cache.Acquire();
    key_.wrapWidth = wrap_ ? static_cast<int>(std::lround(std::fabs(placement.size.x))) : 0;
    const TextTexture* texture = cache.Get(cacheId_, key_);
    return texture && texture->width > 0 && texture->height > 0 ? texture : nullptr;
}

UiRect Text::LayoutRect(const UiPlacement& placement, const TextTexture& texture) const {
    const Vec2 lo = placement.LocalMin();
    const Vec2 hi = placement.LocalMax();
    const auto w = static_cast<float>(texture.width);
    const auto h = static_cast<float>(texture.height);
    float x = lo.x;
    if (key_.align == HorizontalAlign::Center) x = lo.x + (placement.size.x - w) * 0.5f;
    if (key_.align == HorizontalAlign::Right) x = hi.x - w;
    float y = hi.y - h;  // y up: the block's bottom edge
    if (verticalAlign_ == VerticalAlign::Middle) y = lo.y + (placement.size.y - h) * 0.5f;
    if (verticalAlign_ == VerticalAlign::Bottom) y = lo.y;
    return placement.ToDesignRect({x, y}, {x + w, y + h});
}

void Text::OnDestroy() {
    if (cacheId_ != 0) engine().ui().texts().Release(cacheId_);
    cacheId_ = 0;
}

}  // namespace engine

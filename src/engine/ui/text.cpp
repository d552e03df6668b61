/*
 * Prepares a label's texture through the UI system's shared text cache and places it in the
 * label's box. key_ describes the rendering wanted, and Prepare completes it with the current wrap
 * width before each lookup. The cache place is acquired on first need and given back once, by
 * OnDestroy or the destructor. FitOnOneLine bypasses that cache and measures candidate strings
 * with the rasteriser directly.
 */
#include "engine/ui/text.h"

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/utf8.h"

namespace engine {

void Text::SetText(std::string_view text) {
    if (key_.text != text) key_.text.assign(text);
}

void Text::SetLanguage(TextLanguage language) {
    language_ = language;
    key_.face = FaceForLanguage(language);
}

namespace {

int WrapWidth(bool wrap, const UiPlacement& placement) {
    // A negative size counts by its magnitude: -120.4 wraps at 120. Without wrapping the width is
    // 0.
    return wrap ? static_cast<int>(std::lround(std::fabs(placement.size.x))) : 0;
}

}  // namespace

uint32_t Text::CacheId() {
    if (cacheId_ == 0) cacheId_ = engine().ui().texts().Acquire();
    return cacheId_;
}

const TextTexture* Text::Prepare(const UiPlacement& placement) {
    if (key_.text.empty()) return nullptr;
    const uint32_t id = CacheId();
    key_.wrapWidth = WrapWidth(wrap_, placement);
    const TextTexture* texture = engine().ui().texts().Get(id, key_);
    // An empty texture is reported as null, so callers need only one check.
    return texture && texture->width > 0 && texture->height > 0 ? texture : nullptr;
}

void Text::Warm(std::string_view text, TextLanguage language) {
    if (text.empty()) return;
    // Works on a copy, so the label goes on showing its own text and face.
    TextRasterKey key = key_;
    key.text.assign(text);
    key.face = FaceForLanguage(language);
    key.wrapWidth = WrapWidth(wrap_, PlacementOf(gameObject()));
    const uint32_t id = CacheId();
    engine().ui().texts().Warm(id, key);
}

void Text::ForgetWarmed() {
    if (cacheId_ != 0) engine().ui().texts().ForgetWarmed(cacheId_);
}

std::string Text::FitOnOneLine(std::string_view head, std::string_view middle, std::string_view tail,
                               Cut cut) {
    // `middle` with its first (or last) `kept` code points of `bounds` left, marked as cut.
    std::vector<size_t> bounds;  // where each code point of `middle` ends
    for (size_t pos = 0; pos < middle.size();) {
        pos += DecodeUtf8At(middle, pos).length;
        // Byte offsets, so a cut never splits a character: "aé" gives 1 and 3. Keeping one code
        // point yields "a…" for Cut::End and "…é" for a cut at the start.
        bounds.push_back(pos);
    }
    auto joined = [&](size_t kept, bool whole) {
        std::string text(head);
        if (whole) {
            text.append(middle);
        } else if (cut == Cut::End) {
            text.append(middle.substr(0, kept == 0 ? 0 : bounds[kept - 1])).append("\u2026");
        } else {
            const size_t dropped = bounds.size() - kept;
            text.append("\u2026").append(middle.substr(dropped == 0 ? 0 : bounds[dropped - 1]));
        }
        return text.append(tail);
    };
    TextRasteriser* fonts = engine().ui().texts().rasteriser();
    // With nothing to measure by, the text is returned whole.
    if (!fonts) return joined(bounds.size(), true);
    const float width = std::fabs(PlacementOf(gameObject()).size.x);
    TextRasterKey key = key_;
    key.wrapWidth = 0;
    RasterisedText rendering;
    auto fits = [&](std::string text) {
        key.text = std::move(text);
        // A failed rasterisation counts as too wide, so it leads to a shorter text.
        return fonts->Rasterise(key, rendering) && static_cast<float>(rendering.width) <= width;
    };
    if (fits(joined(bounds.size(), true))) return joined(bounds.size(), true);
    // The most code points kept, found by halving: fewer kept never makes the text wider.
    size_t low = 0;
    size_t high = bounds.size();
    while (low < high) {
        // Rounded up so the loop ends: with low 0 and high 1 it tries 1, where rounding down would
        // try 0 forever.
        const size_t kept = (low + high + 1) / 2;
        if (fits(joined(kept, false)))
            low = kept;
        else
            high = kept - 1;
    }
    // If not even zero kept code points fit, low is 0 and the head, ellipsis and tail are returned
    // though too wide.
    return joined(low, false);
}

UiRect Text::LayoutRect(const UiPlacement& placement, const TextTexture& texture) const {
    const Vec2 lo = placement.LocalMin();
    const Vec2 hi = placement.LocalMax();
    const auto w = static_cast<float>(texture.width);
    const auto h = static_cast<float>(texture.height);
    float x = lo.x;
    // In a box from -100 to 100, an 80 wide texture starts at -40 centred and at 20 right-aligned.
    // A 240 wide one starts at -120, spilling 20 over each side.
    if (key_.align == HorizontalAlign::Center) x = lo.x + (placement.size.x - w) * 0.5f;
    if (key_.align == HorizontalAlign::Right) x = hi.x - w;
    float y = hi.y - h;  // y up: the block's bottom edge
    if (verticalAlign_ == VerticalAlign::Middle) y = lo.y + (placement.size.y - h) * 0.5f;
    if (verticalAlign_ == VerticalAlign::Bottom) y = lo.y;
    return placement.ToDesignRect({x, y}, {x + w, y + h});
}

// A label whose object was never active gets no OnDestroy, yet it may hold a place (warmed for a
// later showing): the place goes with the label all the same.
Text::~Text() {
    ReleaseCacheId();
}

void Text::OnDestroy() {
    ReleaseCacheId();
}

void Text::ReleaseCacheId() {
    if (cacheId_ != 0) engine().ui().texts().Release(cacheId_);
    // Zero marks no place held, so the destructor running after OnDestroy does not release it
    // twice.
    cacheId_ = 0;
}

}  // namespace engine

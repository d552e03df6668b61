#include "engine/ui_render_sink.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/renderer.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// TL, TR, BR, BL of a screen rectangle (y down).
std::array<Vec2, 4> Corners(const UiRect& r) {
    return {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.xMax(), r.yMax()}, Vec2{r.x, r.yMax()}};
}

// The frame cut to the left `fill` of its source, at least one source pixel wide.
SpriteFrame CutFromLeft(const SpriteFrame& frame, float fill) {
    if (fill >= 1) return frame;
    SpriteFrame cut = frame;
    const auto width = static_cast<int>(std::lround(static_cast<float>(frame.source.w) * fill));
    cut.source.w = std::clamp(width, 1, std::max(frame.source.w, 1));
    cut.drawSize.x = frame.drawSize.x * fill;
    return cut;
}

}  // namespace

UiRenderSink::UiRenderSink(Renderer& renderer) : renderer_(renderer) {
    texts_.reserve(64);
}

UiRenderSink::~UiRenderSink() {
    for (const TextSlot& slot : texts_) {
        if (slot.texture.IsValid()) renderer_.DestroyTexture(slot.texture);
    }
}

void UiRenderSink::Draw(UiSystem& ui, int32_t sortBase, int32_t sortSpan) {
    sortLast_ = sortBase + std::max(sortSpan, 1) - 1;
    key_ = sortBase;
    firstCanvas_ = true;
    renderer_.ClearClipRect();
    DrawUi(ui, *this);
}

void UiRenderSink::BeginCanvas(const Canvas&) {
    if (!firstCanvas_ && key_ < sortLast_) ++key_;
    firstCanvas_ = false;
}

void UiRenderSink::DrawSprite(const UiSpriteDraw& draw) {
    const SpriteFrame* frame = renderer_.FindSprite(draw.sprite);
    if (!frame) return;  // a name no atlas has draws nothing, like a world sprite
    const SpriteFrame cut = CutFromLeft(*frame, draw.fillAmount);
    const UiRect rect = draw.preserveAspect ? FitPreservingAspect(draw.rect, cut.drawSize) : draw.rect;
    renderer_.DrawQuad(cut, Corners(rect), draw.color, draw.flipX, draw.flipY, key_);
}

void UiRenderSink::DrawRect(const UiRect& rect, Color color) {
    renderer_.DrawRect(Corners(rect), color, key_);
}

void UiRenderSink::DrawText(const TextTexture& texture, const UiRect& rect, Color color, bool flipX,
                            bool flipY) {
    const TextureId* id = Upload(texture);
    if (!id) return;
    const SpriteFrame frame = renderer_.WholeTextureFrame(*id);
    renderer_.DrawQuad(frame, Corners(rect), color, flipX, flipY, key_);
}

const TextureId* UiRenderSink::Upload(const TextTexture& texture) {
    if (texture.id == 0 || !texture.rgba || texture.width <= 0 || texture.height <= 0) return nullptr;
    if (texture.id > texts_.size()) texts_.resize(texture.id);
    TextSlot& slot = texts_[texture.id - 1];
    // Versions start at 1, so a slot never uploaded never matches. A failed upload is not tried
    // again until the text changes.
    if (slot.version == texture.version) return slot.texture.IsValid() ? &slot.texture : nullptr;
    if (slot.texture.IsValid()) renderer_.DestroyTexture(slot.texture);
    scratch_.width = texture.width;
    scratch_.height = texture.height;
    const size_t bytes = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    scratch_.rgba.assign(texture.rgba, texture.rgba + bytes);
    slot.texture = renderer_.CreateTexture(scratch_);
    slot.version = texture.version;
    ++textUploads_;
    return slot.texture.IsValid() ? &slot.texture : nullptr;
}

void UiRenderSink::ReleaseText(uint32_t textId) {
    if (textId == 0 || textId > texts_.size()) return;
    TextSlot& slot = texts_[textId - 1];
    if (slot.texture.IsValid()) renderer_.DestroyTexture(slot.texture);
    slot = {};
}

TextureId UiRenderSink::TextTextureOf(uint32_t textId) const {
    return textId == 0 || textId > texts_.size() ? TextureId{} : texts_[textId - 1].texture;
}

size_t UiRenderSink::liveTextTextures() const {
    return static_cast<size_t>(
        std::count_if(texts_.begin(), texts_.end(), [](const TextSlot& s) { return s.texture.IsValid(); }));
}

}  // namespace engine

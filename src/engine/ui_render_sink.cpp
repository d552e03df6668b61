/*
 * Carries out a UI pass on the renderer and manages the textures behind its texts. Draw resets the
 * sort key and runs DrawUi, which calls back into PrepareWarmed, ReleaseText, BeginCanvas and the
 * draw methods. Upload finds a text's texture in its own slot, among the warmed ones, among those
 * set aside, or makes a new one, in that order. A texture has one owner: warmed_ owns the warmed
 * ones, and slots in texts_ flagged as warmed merely borrow them, so each path that destroys a
 * texture has to respect that flag.
 */
#include "engine/ui_render_sink.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/renderer.h"
#include "engine/ui/text_cache.h"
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
    // A source 40 pixels wide at fill 0.25 is cut to 10. A tiny fill would round to 0, hence the
    // lower bound of 1, while the drawn width below keeps the exact fraction.
    const auto width = static_cast<int>(std::lround(static_cast<float>(frame.source.w) * fill));
    cut.source.w = std::clamp(width, 1, std::max(frame.source.w, 1));
    cut.drawSize.x = frame.drawSize.x * fill;
    return cut;
}

// One axis of a nine-slice: the source spans (texture pixels) and drawn spans (design pixels) of the
// low edge, the middle and the high edge, in drawing order (mirrored when flipped).
struct SliceAxis {
    std::array<int, 3> sourceStart{}, sourceSize{};
    std::array<float, 3> drawSize{};
};

// `lowBorder`/`highBorder` are in the frame's design pixels (its drawSize), `sourceLength` the frame's
// texture pixels and `drawLength` its drawSize along the axis. Edges wider together than the drawn
// `length` shrink in proportion, so a small rect still shows whole corners.
SliceAxis SplitAxis(int sourceLength, float drawLength, float lowBorder, float highBorder, float length,
                    bool flip) {
    // Texture pixels per design pixel: a frame of 50 texture pixels drawn 100 wide gives 0.5, so a
    // border of 20 design pixels takes 10 from the texture. A zero drawLength falls back to 1 to
    // avoid dividing by it.
    const float perPixel = drawLength > 0 ? static_cast<float>(sourceLength) / drawLength : 1;
    int low = std::clamp(static_cast<int>(std::lround(lowBorder * perPixel)), 0, sourceLength);
    // The high edge gets at most what the low edge has left, so the middle's source size cannot go
    // negative.
    int high = std::clamp(static_cast<int>(std::lround(highBorder * perPixel)), 0, sourceLength - low);
    // The drawn edge is computed back from the rounded pixel count, so it matches the texture
    // pixels it really shows.
    const float drawLow = static_cast<float>(low) / perPixel;
    const float drawHigh = static_cast<float>(high) / perPixel;
    const float edges = drawLow + drawHigh;
    // Two edges of 20 in a length of 30 shrink by 30 / 40 = 0.75 to 15 each, which leaves a middle
    // of 0.
    const float shrink = edges > length && edges > 0 ? length / edges : 1;
    SliceAxis axis;
    axis.sourceStart = {0, low, sourceLength - high};
    axis.sourceSize = {low, sourceLength - low - high, high};
    axis.drawSize = {drawLow * shrink, std::max(length - edges * shrink, 0.0f), drawHigh * shrink};
    // Flipping swaps the outer slices, so the source's right edge lands on the left. This only
    // moves the slices; the mirroring inside each one is left to the flip flags of its quad.
    if (flip) {
        std::swap(axis.sourceStart[0], axis.sourceStart[2]);
        std::swap(axis.sourceSize[0], axis.sourceSize[2]);
        std::swap(axis.drawSize[0], axis.drawSize[2]);
    }
    return axis;
}

// The frame as nine quads over `rect`: corners at the frame's design scale, edges stretched along
// their side, the centre both ways. Each quad mirrors its own slice when flipped.
void DrawSliced(Renderer& renderer, const SpriteFrame& frame, const UiSpriteDraw& draw, int32_t key) {
    const UiSliceBorder& b = draw.border;
    const SliceAxis xs =
        SplitAxis(frame.source.w, frame.drawSize.x, b.left, b.right, draw.rect.width, draw.flipX);
    const SliceAxis ys =
        SplitAxis(frame.source.h, frame.drawSize.y, b.top, b.bottom, draw.rect.height, draw.flipY);
    float y = draw.rect.y;
    for (size_t row = 0; row < 3; ++row) {
        float x = draw.rect.x;
        for (size_t col = 0; col < 3; ++col) {
            const UiRect cell{x, y, xs.drawSize[col], ys.drawSize[row]};
            // The position advances before the skip below, so an empty column still leaves the
            // next one in its right place.
            x += cell.width;
            if (cell.width <= 0 || cell.height <= 0 || xs.sourceSize[col] <= 0 || ys.sourceSize[row] <= 0)
                continue;
            SpriteFrame slice = frame;
            slice.source = {frame.source.x + xs.sourceStart[col], frame.source.y + ys.sourceStart[row],
                            xs.sourceSize[col], ys.sourceSize[row]};
            slice.drawSize = {cell.width, cell.height};
            renderer.DrawQuad(slice, Corners(cell), draw.color, draw.flipX, draw.flipY, key);
        }
        y += ys.drawSize[row];
    }
}

}  // namespace

UiRenderSink::UiRenderSink(Renderer& renderer) : renderer_(renderer) {
    texts_.reserve(64);
    aside_.reserve(TextCache::kKeptRenderings);
}

UiRenderSink::~UiRenderSink() {
    // Warmed textures are destroyed through warmed_ alone. Slots that borrow one are passed over,
    // or the same texture would be destroyed twice.
    for (const std::vector<TextSlot>* list : {&texts_, &aside_, &warmed_}) {
        for (const TextSlot& slot : *list) {
            if (slot.texture.IsValid() && (list == &warmed_ || !slot.warmed))
                renderer_.DestroyTexture(slot.texture);
        }
    }
}

void UiRenderSink::Draw(UiSystem& ui, int32_t sortBase, int32_t sortSpan) {
    // The last key is inclusive: base 100 with span 4 ends at 103, and a fifth canvas shares 103.
    // A span below 1 counts as 1.
    sortLast_ = sortBase + std::max(sortSpan, 1) - 1;
    key_ = sortBase;
    firstCanvas_ = true;
    renderer_.ClearClipRect();
    DrawUi(ui, *this);
}

void UiRenderSink::PrepareWarmed(const TextCache& texts) {
    // The change count makes the usual frame cheap: the lists are compared only when the cache's
    // warmed set has changed.
    if (texts.warmedChanges() == warmedChanges_) return;
    warmedChanges_ = texts.warmedChanges();
    auto stillWarmed = [&texts](uint32_t version) {
        for (std::size_t place = 0; place < texts.warmedPlaces(); ++place) {
            const TextTexture* warmed = texts.WarmedAt(place);
            if (warmed && warmed->version == version) return true;
        }
        return false;
    };
    for (auto it = warmed_.begin(); it != warmed_.end();) {
        if (stillWarmed(it->version)) {
            ++it;
            continue;
        }
        // Slots borrowing this texture are emptied before it is destroyed, so none keeps a dead
        // id. Their version returns to 0, and a text that still shows this rendering uploads its
        // own texture at its next draw.
        for (TextSlot& slot : texts_) {
            if (slot.warmed && slot.version == it->version) slot = {};
        }
        renderer_.DestroyTexture(it->texture);
        it = warmed_.erase(it);
    }
    for (std::size_t place = 0; place < texts.warmedPlaces(); ++place) {
        const TextTexture* warmed = texts.WarmedAt(place);
        if (!warmed || FindWarmed(warmed->version)) continue;
        TextSlot slot = MakeTexture(*warmed);
        slot.warmed = true;
        // Only a valid texture is kept. After a failed upload, a text with this version finds
        // nothing warmed and goes through Upload's other steps.
        if (slot.texture.IsValid()) warmed_.push_back(slot);
    }
}

const UiRenderSink::TextSlot* UiRenderSink::FindWarmed(uint32_t version) const {
    for (const TextSlot& slot : warmed_) {
        if (slot.version == version) return &slot;
    }
    return nullptr;
}

void UiRenderSink::BeginCanvas(const Canvas&) {
    // The first canvas draws at the base key itself; later ones step up by one until the last key
    // is reached.
    if (!firstCanvas_ && key_ < sortLast_) ++key_;
    firstCanvas_ = false;
}

void UiRenderSink::DrawSprite(const UiSpriteDraw& draw) {
    const SpriteFrame* frame = renderer_.FindSprite(draw.sprite);
    if (!frame) return;  // a name no atlas has draws nothing, like a world sprite
    // A bordered sprite always goes the nine-slice way, where fillAmount and preserveAspect are
    // not read. The rectangle it fills was already narrowed by the fill in DrawImage.
    if (!draw.border.IsEmpty()) {
        DrawSliced(renderer_, *frame, draw, key_);
        return;
    }
    const SpriteFrame cut = CutFromLeft(*frame, draw.fillAmount);
    // The aspect comes from the cut frame, whose width already includes the fill, so it agrees
    // with the narrowed rectangle.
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
    // Growing may move the slots, so the reference is taken only afterwards. Id n lives at index n
    // - 1, and id 0 was turned away above.
    if (texture.id > texts_.size()) texts_.resize(texture.id);
    TextSlot& slot = texts_[texture.id - 1];
    // Versions start at 1, so a slot never uploaded never matches. A failed upload is not tried
    // again until the text changes.
    if (slot.version == texture.version) return slot.texture.IsValid() ? &slot.texture : nullptr;
    if (const TextSlot* warmed = FindWarmed(texture.version)) {
        // The old texture is put aside before the slot is overwritten, since the slot may hold the
        // only record of it.
        PutAside(slot);
        slot = *warmed;
        return &slot.texture;
    }
    const auto back = std::find_if(aside_.begin(), aside_.end(),
                                   [&](const TextSlot& kept) { return kept.version == texture.version; });
    if (back != aside_.end()) {
        // The entry is copied and erased before PutAside, which can itself change aside_ and
        // invalidate the iterator. Erasing first also frees a place, so the swap does not push out
        // another kept texture.
        const TextSlot found = *back;
        aside_.erase(back);
        PutAside(slot);
        slot = found;
        return &slot.texture;
    }
    PutAside(slot);
    // The version is stored even when creation fails, which is how the check above knows not to
    // retry.
    slot = MakeTexture(texture);
    return slot.texture.IsValid() ? &slot.texture : nullptr;
}

UiRenderSink::TextSlot UiRenderSink::MakeTexture(const TextTexture& texture) {
    scratch_.width = texture.width;
    scratch_.height = texture.height;
    // Four bytes per pixel; the sizes are widened before multiplying so that a large texture does
    // not overflow int.
    const size_t bytes = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    scratch_.rgba.assign(texture.rgba, texture.rgba + bytes);
    ++textUploads_;
    return {renderer_.CreateTexture(scratch_), texture.version, texture.width, texture.height};
}

void UiRenderSink::PutAside(TextSlot& slot) {
    if (slot.warmed) {  // it stays with the warmed ones
        slot = {};
        return;
    }
    // Renderings above the cache's byte limit are destroyed instead of kept.
    const bool small = static_cast<std::size_t>(slot.width) * static_cast<std::size_t>(slot.height) * 4 <=
                       TextCache::kKeptMaxBytes;
    if (slot.texture.IsValid() && small) {
        if (aside_.size() >= TextCache::kKeptRenderings) {
            // The front is the oldest entry, as new ones are added at the back.
            renderer_.DestroyTexture(aside_.front().texture);
            aside_.erase(aside_.begin());
        }
        aside_.push_back(slot);
    } else if (slot.texture.IsValid()) {
        renderer_.DestroyTexture(slot.texture);
    }
    // Ownership has moved to aside_ or ended, so the slot must forget the texture.
    slot = {};
}

void UiRenderSink::ReleaseText(uint32_t textId) {
    if (textId == 0 || textId > texts_.size()) return;
    TextSlot& slot = texts_[textId - 1];
    // A borrowed warmed texture outlives the text, as other texts may be showing it. The slot is
    // emptied either way, so a later text with this id starts afresh.
    if (slot.texture.IsValid() && !slot.warmed) renderer_.DestroyTexture(slot.texture);
    slot = {};
}

TextureId UiRenderSink::TextTextureOf(uint32_t textId) const {
    return textId == 0 || textId > texts_.size() ? TextureId{} : texts_[textId - 1].texture;
}

size_t UiRenderSink::liveTextTextures() const {
    // Slots are counted, not distinct textures: two texts showing the same warmed rendering count
    // as two.
    return static_cast<size_t>(
        std::count_if(texts_.begin(), texts_.end(), [](const TextSlot& s) { return s.texture.IsValid(); }));
}

}  // namespace engine

#include "engine/sprite_render_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/renderer.h"
#include "engine/sprite_renderer.h"

namespace engine {
namespace {

constexpr int32_t kOrderSpan = 1 << 16;
constexpr int32_t kWorldSortBase = -SpriteRenderSystem::kMaxCameras * kOrderSpan;
static_assert(kWorldSortBase + SpriteRenderSystem::kMaxCameras * kOrderSpan == 0,
              "world keys end where the overlays' begin");
static_assert(static_cast<int64_t>(SpriteRenderSystem::kMaxOverlays) * SpriteRenderSystem::kOverlaySortSpan <=
                  std::numeric_limits<int32_t>::max(),
              "overlay keys fit a sort key");

// A turned sprite's frame for the angle its local x axis is shown at, and its corners placed
// upright around the pivot's place at the sprite's scale. A mirrored sprite is not a turn of its
// picture: it keeps its upright frame and its turned corners.
const SpriteFrame* UprightTurnedFrame(const SpriteRenderer& sprite, const Affine2D& m,
                                      std::array<Vec2, 4>& corners) {
    const Vec2 origin = m.Apply({0, 0});
    const Vec2 across = m.Apply({1, 0}) - origin;
    const Vec2 up = m.Apply({0, 1}) - origin;
    // Design y grows downwards: unmirrored, "up" is a quarter turn clockwise from "across" there.
    if (across.x * up.y - across.y * up.x >= 0) return sprite.frame();
    constexpr float kDegreesPerRadian = 57.2957795f;
    // A counter-clockwise angle on screen has the axis going up, to smaller y.
    const SpriteFrame* turned =
        sprite.TurnedFrame(std::atan2(-across.y, across.x) * kDegreesPerRadian + sprite.SpinDegrees());
    const float width = turned->drawSize.x * std::hypot(across.x, across.y);
    const float height = turned->drawSize.y * std::hypot(up.x, up.y);
    const float left = origin.x - turned->pivot.x * width;
    const float top = origin.y - (1 - turned->pivot.y) * height;
    corners = {Vec2{left, top}, Vec2{left + width, top}, Vec2{left + width, top + height},
               Vec2{left, top + height}};
    return turned;
}

bool Outside(const std::array<Vec2, 4>& corners, const RectF& visible) {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    return maxX < visible.x || minX > visible.x + visible.w || maxY < visible.y ||
           minY > visible.y + visible.h;
}

}  // namespace

SpriteRenderSystem::SpriteRenderSystem(Engine& engine, Renderer& renderer)
    : engine_(engine), renderer_(renderer) {
    sprites_.reserve(1024);
    // Never reallocated, so an overlay that adds another while drawing stays where it is.
    overlays_.reserve(kMaxOverlays);
    sortedCameras_.reserve(8);
    engine_.SetRender(this);
}

SpriteRenderSystem::~SpriteRenderSystem() {
    if (engine_.render() == this) engine_.SetRender(nullptr);
    for (SpriteRenderer* s : sprites_) {
        if (s) s->renderSlot_ = -1;
    }
}

const SpriteFrame* SpriteRenderSystem::FindSprite(std::string_view name) const {
    return renderer_.FindSprite(name);
}

void SpriteRenderSystem::KeepAtlases(std::span<const std::string> names, bool all) {
    std::vector<AtlasId> kept = renderer_.Atlases();
    if (!all) {
        kept.clear();
        for (const std::string& name : names) {
            const AtlasId atlas = renderer_.FindAtlas(name);
            if (atlas.IsValid()) kept.push_back(atlas);
        }
    }
    renderer_.KeepOnlyAtlases(kept);
}

std::string SpriteRenderSystem::AtlasOf(std::string_view sprite) const {
    return std::string(renderer_.AtlasOfSprite(sprite));
}

Vec2 SpriteRenderSystem::DrawSize(const SpriteFrame& frame) const {
    return frame.drawSize;
}

// --- registration --------------------------------------------------------------------------

void SpriteRenderSystem::AddSprite(SpriteRenderer& sprite) {
    const auto slot = static_cast<std::size_t>(sprite.renderSlot_);
    if (sprite.renderSlot_ >= 0 && slot < sprites_.size() && sprites_[slot] == &sprite) return;
    sprite.renderSlot_ = static_cast<int32_t>(sprites_.size());
    sprites_.push_back(&sprite);
}

void SpriteRenderSystem::RemoveSprite(SpriteRenderer& sprite) {
    const auto slot = static_cast<std::size_t>(sprite.renderSlot_);
    if (sprite.renderSlot_ < 0 || slot >= sprites_.size() || sprites_[slot] != &sprite) return;
    sprites_[slot] = nullptr;
    sprite.renderSlot_ = -1;
    ++holes_;
}

// Closes the holes in place, keeping the order, so equal sorting orders keep drawing alike.
void SpriteRenderSystem::CompactSprites() {
    if (holes_ == 0) return;
    std::size_t out = 0;
    for (SpriteRenderer* s : sprites_) {
        if (!s) continue;
        s->renderSlot_ = static_cast<int32_t>(out);
        sprites_[out++] = s;
    }
    sprites_.resize(out);
    holes_ = 0;
}

// Ascending depth; equal depths keep their enable order. An insertion sort: there are few
// cameras, and it needs no scratch memory.
void SpriteRenderSystem::SortCameras() {
    sortedCameras_.clear();
    for (Camera* c : engine_.views().cameras()) {
        if (c->offscreenOnly() || !c->isActiveAndEnabled()) continue;
        auto at = sortedCameras_.end();
        while (at != sortedCameras_.begin() && (*(at - 1))->depth() > c->depth()) --at;
        sortedCameras_.insert(at, c);
    }
}

SpriteRenderSystem::OverlayId SpriteRenderSystem::AddOverlay(Overlay overlay) {
    if (!overlay || static_cast<int>(overlays_.size()) >= kMaxOverlays) return -1;
    const OverlayId id = nextOverlayId_++;
    overlays_.push_back({id, std::move(overlay), false});
    return id;
}

void SpriteRenderSystem::RemoveOverlay(OverlayId id) {
    for (OverlayEntry& o : overlays_) {
        if (o.id == id && !o.removed) {
            o.removed = true;
            overlaysRemoved_ = true;
        }
    }
}

// --- drawing ---------------------------------------------------------------------------------

int32_t SpriteRenderSystem::WorldSortKey(int cameraRank, int sortingOrder) {
    const int32_t rank = std::clamp(cameraRank, 0, kMaxCameras - 1);
    const int32_t order = std::clamp(sortingOrder, -kOrderSpan / 2, kOrderSpan / 2 - 1);
    return kWorldSortBase + rank * kOrderSpan + (order + kOrderSpan / 2);
}

bool SpriteRenderSystem::MakeView(const Camera& camera, const RectF& visible, int designW, int designH,
                                  int rank, View& out) {
    if (!(camera.orthographicSize() > 0)) return false;
    const float ppu = camera.PixelsPerUnit(static_cast<float>(designH));
    const Vec2 centre = camera.gameObject().WorldPosition();
    out.worldToDesign = {ppu, 0, 0, -ppu, designW * 0.5f - centre.x * ppu, designH * 0.5f + centre.y * ppu};
    out.visible = visible;
    out.rank = rank;
    return true;
}

void SpriteRenderSystem::Render() {
    CompactSprites();
    stats_ = {};
    if (suspended_) return;
    SortCameras();
    Color clear{0, 0, 0, 1};
    for (const Camera* c : sortedCameras_) {
        if (c->clearsBackground()) {
            clear = c->clearColor();
            break;
        }
    }
    renderer_.BeginFrame(clear);
    const int designW = renderer_.DesignWidth();
    const int designH = renderer_.DesignHeight();
    const RectF designArea{0, 0, static_cast<float>(designW), static_cast<float>(designH)};
    for (std::size_t i = 0; i < sortedCameras_.size(); ++i) {
        View view;
        if (!MakeView(*sortedCameras_[i], designArea, designW, designH, static_cast<int>(i), view)) continue;
        ++stats_.cameras;
        DrawWorld(view);
    }
    DrawOverlays();
    renderer_.EndFrame();
}

void SpriteRenderSystem::DrawOverlays() {
    // Indexed: an overlay may add another while drawing.
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        if (overlays_[i].removed) continue;
        // Removal only marks the entry, so the callable lives until the loop is over.
        overlays_[i].draw(renderer_, OverlaySortBase(static_cast<int>(i)));
    }
    if (overlaysRemoved_) {
        std::erase_if(overlays_, [](const OverlayEntry& o) { return o.removed; });
        overlaysRemoved_ = false;
    }
}

void SpriteRenderSystem::DrawWorld(const View& view) {
    // Indexed: a sprite enabled meanwhile is appended and drawn too.
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        if (const SpriteRenderer* s = sprites_[i]) DrawSprite(*s, view);
    }
}

void SpriteRenderSystem::DrawSprite(const SpriteRenderer& sprite, const View& view) {
    if (sprite.color_.a <= 0) return;
    const SpriteFrame* frame = sprite.frame();
    Vec2 size;
    Vec2 pivot;
    if (frame) {
        size = sprite.hasSize_ ? sprite.size_ : frame->drawSize;
        pivot = frame->pivot;
    } else if (sprite.hasSize_ && sprite.spriteName_.empty()) {
        size = sprite.size_;
        pivot = sprite.pivot_;
    } else {
        return;  // a named frame that no atlas has, or nothing to draw
    }
    if (size.x == 0 || size.y == 0) return;

    // The local rectangle around the pivot; a flip mirrors it about the pivot.
    float left = -pivot.x * size.x, right = (1 - pivot.x) * size.x;
    float bottom = -pivot.y * size.y, top = (1 - pivot.y) * size.y;
    if (sprite.flipX_) left = -std::exchange(right, -left);
    if (sprite.flipY_) bottom = -std::exchange(top, -bottom);

    const Affine2D m = view.worldToDesign * sprite.gameObject().WorldMatrix();
    // TL, TR, BR, BL of the picture.
    std::array<Vec2, 4> corners = {m.Apply({left, top}), m.Apply({right, top}), m.Apply({right, bottom}),
                                   m.Apply({left, bottom})};
    if (sprite.turned_ && frame && !sprite.hasSize_ && !sprite.flipX_ && !sprite.flipY_) {
        frame = UprightTurnedFrame(sprite, m, corners);
    }
    if (Outside(corners, view.visible)) {
        ++stats_.culled;
        return;
    }
    ++stats_.drawn;
    const int32_t key = WorldSortKey(view.rank, sprite.sortingOrder_);
    if (frame && sprite.fading_) {
        Color over = sprite.fadeTo_;
        over.a *= sprite.fadeAmount_;
        renderer_.DrawQuad(*frame, corners, sprite.fadeFrom_, sprite.flipX_, sprite.flipY_, key);
        renderer_.DrawQuad(*frame, corners, over, sprite.flipX_, sprite.flipY_, key);
    } else if (frame) {
        renderer_.DrawQuad(*frame, corners, sprite.color_, sprite.flipX_, sprite.flipY_, key);
    } else {
        renderer_.DrawRect(corners, sprite.color_, key);
    }
}

Bitmap SpriteRenderSystem::RenderCameraToImage(const Camera& camera, int width, int height,
                                               const RectI& wanted) {
    if (width <= 0 || height <= 0) return {};
    const RectI whole{0, 0, width, height};
    const RectI part = wanted.w == 0 && wanted.h == 0 ? whole : wanted;
    if (part.w <= 0 || part.h <= 0 || Intersect(part, whole) != part) return {};
    CompactSprites();
    const int designW = renderer_.DesignWidth();
    const int designH = renderer_.DesignHeight();
    // The camera's full height; the width that the picture's aspect gives, about the centre.
    const float viewW = static_cast<float>(designH) * static_cast<float>(width) / static_cast<float>(height);
    const RectF picture{(static_cast<float>(designW) - viewW) * 0.5f, 0, viewW, static_cast<float>(designH)};
    // The design pixels of the part: the picture's scale, moved by whole pixels.
    const float perPixel = picture.h / static_cast<float>(height);
    const RectF visible{picture.x + static_cast<float>(part.x) * perPixel,
                        static_cast<float>(part.y) * perPixel, static_cast<float>(part.w) * perPixel,
                        static_cast<float>(part.h) * perPixel};
    View view;
    if (!MakeView(camera, visible, designW, designH, 0, view)) return {};
    // The target lives for this picture only: pictures are taken seldom, and a kept one would hold
    // a picture's worth of memory for the rest of the session.
    const RenderTargetId target = renderer_.CreateRenderTarget(part.w, part.h);
    if (!target.IsValid()) return {};
    const Color clear = camera.clearsBackground() ? camera.clearColor() : Color{0, 0, 0, 0};
    Bitmap image;
    if (renderer_.BeginTarget(target, clear, ViewOfRect(visible, part.w, part.h))) {
        const Stats frameStats = stats_;
        DrawWorld(view);
        stats_ = frameStats;
        renderer_.EndTarget();
        image = renderer_.ReadPixels(target);
    }
    renderer_.DestroyRenderTarget(target);
    return image;
}

Bitmap SpriteRenderSystem::CaptureFrame() {
    return renderer_.CaptureFrame();
}

TextureId SpriteRenderSystem::CreateTexture(const Bitmap& image) {
    return renderer_.CreateTexture(image);
}

void SpriteRenderSystem::DestroyTexture(TextureId texture) {
    renderer_.DestroyTexture(texture);
}

bool SpriteRenderSystem::SetSprite(std::string_view name, const SpriteFrame& frame) {
    return renderer_.SetSprite(name, frame);
}

}  // namespace engine

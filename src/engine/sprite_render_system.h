#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/bitmap.h"
#include "engine/math.h"
#include "engine/render_system.h"
#include "engine/render_types.h"

namespace engine {

class Camera;
class Engine;
class Renderer;
class SpriteRenderer;

// Draws the world's sprites through the renderer: every world camera in ascending depth, then
// the overlays (the UI's canvases) in the order they were added.
//
// A sprite is a quad of its frame's draw size (or its set size) around its pivot, placed by its
// object's world matrix, then mapped to design pixels by the camera: the camera object's world
// position is the centre of the view, 1 world unit is designHeight / (2 * orthographicSize)
// pixels, and design y grows downwards. Sprites sort by sorting order; equal orders keep the
// order in which the sprites were last enabled. Quads wholly outside the view are skipped.
//
// Constructing one sets it as the engine's render system, so sprites enabled from then on register
// with it; destroying it unsets it. Set it up before building the scenes. It draws the engine's
// enabled cameras (Engine::views()).
class SpriteRenderSystem : public RenderSystem {
public:
    // Draws after the world with sort keys in [sortBase, sortBase + kOverlaySortSpan).
    using Overlay = std::function<void(Renderer& renderer, int32_t sortBase)>;
    using OverlayId = int32_t;
    static constexpr int32_t kOverlaySortSpan = 1 << 24;
    static constexpr int kMaxOverlays = 127;
    static constexpr int kMaxCameras = 256;

    struct Stats {
        int cameras = 0;  // world cameras drawn
        int drawn = 0;    // quads submitted
        int culled = 0;   // quads outside the view
    };

    SpriteRenderSystem(Engine& engine, Renderer& renderer);
    ~SpriteRenderSystem() override;
    SpriteRenderSystem(const SpriteRenderSystem&) = delete;
    SpriteRenderSystem& operator=(const SpriteRenderSystem&) = delete;

    void Render() override;
    const SpriteFrame* FindSprite(std::string_view name) const override;
    Vec2 DrawSize(const SpriteFrame& frame) const override;
    void KeepAtlases(std::span<const std::string> names, bool all) override;
    std::string AtlasOf(std::string_view sprite) const override;
    void AddSprite(SpriteRenderer& sprite) override;
    void RemoveSprite(SpriteRenderer& sprite) override;

    // Overlays beyond kMaxOverlays are refused (an id of -1). Removing is safe from inside an
    // overlay; it takes effect after the overlays of this frame.
    OverlayId AddOverlay(Overlay overlay);
    void RemoveOverlay(OverlayId id);

    // What the camera sees, drawn into a width x height picture (also an offscreen-only camera).
    // The picture is the camera's full height; its width follows the picture's aspect. Clears to
    // the camera's clear colour, or transparent when it does not clear. With a `part` (pixels of
    // that picture), only that part is drawn, into a picture of its size. Invalid on failure, or
    // for a part that is not inside the picture.
    Bitmap RenderCameraToImage(const Camera& camera, int width, int height, const RectI& part = {}) override;
    Bitmap CaptureFrame() override;
    TextureId CreateTexture(const Bitmap& image) override;
    void DestroyTexture(TextureId texture) override;
    bool SetSprite(std::string_view name, const SpriteFrame& frame) override;

    // Sort key of a world sprite drawn by the camera of the given rank (0 = lowest depth).
    // Every world key is below every overlay key.
    static int32_t WorldSortKey(int cameraRank, int sortingOrder);
    static int32_t OverlaySortBase(int overlayIndex) { return overlayIndex * kOverlaySortSpan; }

    // While suspended, Render() draws nothing (the lists are still kept): a headless run that
    // wants one picture draws only the frame it saves.
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    Renderer& renderer() const { return renderer_; }
    std::size_t spriteCount() const { return sprites_.size() - holes_; }
    const Stats& lastFrameStats() const { return stats_; }

private:
    struct View {
        Affine2D worldToDesign;
        RectF visible;  // design pixels
        int rank = 0;
    };
    struct OverlayEntry {
        OverlayId id;
        Overlay draw;
        bool removed;
    };

    static bool MakeView(const Camera& camera, const RectF& visible, int designW, int designH, int rank,
                         View& out);
    void DrawWorld(const View& view);
    void DrawSprite(const SpriteRenderer& sprite, const View& view);
    void SortCameras();
    void CompactSprites();
    void DrawOverlays();

    Engine& engine_;
    Renderer& renderer_;
    std::vector<SpriteRenderer*> sprites_;  // enable order; null holes until compacted
    std::size_t holes_ = 0;
    std::vector<Camera*> sortedCameras_;
    std::vector<OverlayEntry> overlays_;
    OverlayId nextOverlayId_ = 0;
    bool overlaysRemoved_ = false;
    Stats stats_;
    bool suspended_ = false;
};

}  // namespace engine

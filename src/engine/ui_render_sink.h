#pragma once

#include <cstdint>
#include <vector>

#include "engine/bitmap.h"
#include "engine/render_types.h"
#include "engine/ui/ui_draw_sink.h"

namespace engine {

class Renderer;
class TextCache;
class UiSystem;

// Draws the UI pass through the renderer as quads over the world. Each canvas takes the next sort
// key above the overlay's base, so canvases stack by sorting order whatever else shares the frame;
// within a canvas the draws keep their order. Text renderings become textures, uploaded only when
// their version is new for their id and destroyed when the text is released. The text cache's
// warmed renderings are uploaded at the start of the first pass after they are warmed, and any
// text showing one draws that texture. Allocates nothing per frame once every texture of an
// unchanged UI is uploaded.
class UiRenderSink : public UiDrawSink {
public:
    explicit UiRenderSink(Renderer& renderer);
    ~UiRenderSink() override;
    UiRenderSink(const UiRenderSink&) = delete;
    UiRenderSink& operator=(const UiRenderSink&) = delete;

    // One UI pass with keys in [sortBase, sortBase + sortSpan): the overlay call of the sprite
    // render system. Canvases beyond the span share its last key.
    void Draw(UiSystem& ui, int32_t sortBase, int32_t sortSpan);

    void BeginCanvas(const Canvas& canvas) override;
    void DrawSprite(const UiSpriteDraw& draw) override;
    void DrawRect(const UiRect& rect, Color color) override;
    void DrawText(const TextTexture& texture, const UiRect& rect, Color color, bool flipX,
                  bool flipY) override;
    void ReleaseText(uint32_t textId) override;
    // Uploads the cache's new warmed renderings and destroys the textures of those let go.
    void PrepareWarmed(const TextCache& texts) override;

    // Texture uploads of text renderings so far, and the text textures the texts show now (those
    // put aside for a text's return to an earlier rendering not counted).
    uint64_t textUploads() const { return textUploads_; }
    size_t liveTextTextures() const;
    // The texture kept for a text id (invalid when none).
    TextureId TextTextureOf(uint32_t textId) const;

private:
    struct TextSlot {
        TextureId texture;
        uint32_t version = 0;
        int width = 0;
        int height = 0;
        bool warmed = false;  // one of warmed_, shared: not the text's to destroy
    };
    const TextureId* Upload(const TextTexture& texture);
    TextSlot MakeTexture(const TextTexture& texture);
    const TextSlot* FindWarmed(uint32_t version) const;
    // The slot's texture is put aside, for a text that comes back to its rendering; the one put
    // aside longest ago goes when there is no room.
    void PutAside(TextSlot& slot);

    Renderer& renderer_;
    std::vector<TextSlot> texts_;  // by text id - 1
    // Textures of renderings a text moved away from, as many as the text cache keeps; oldest first.
    std::vector<TextSlot> aside_;
    std::vector<TextSlot> warmed_;  // the textures of the text cache's warmed renderings
    uint64_t warmedChanges_ = 0;    // the cache's count of changes to them when last prepared
    Bitmap scratch_;                // reused for each upload
    uint64_t textUploads_ = 0;
    int32_t sortLast_ = 0;
    int32_t key_ = 0;
    bool firstCanvas_ = true;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/text_rasteriser.h"
#include "engine/ui/text_style.h"

namespace engine {

// A rendered text as the draw sink sees it. The id names a slot for the text's life; the version
// moves on each re-rendering, so the render side uploads a texture only when it changed.
struct TextTexture {
    uint32_t id = 0;  // 0 is none
    uint32_t version = 0;
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;  // width * height * 4 bytes, valid until the next re-rendering
};

// Keeps each text's last rendering and renders again only when the text's key changes. Counts the
// renderings so tests and benchmarks can tell that an unchanged text is never rendered twice.
class TextCache {
public:
    void SetRasteriser(TextRasteriser* rasteriser) { rasteriser_ = rasteriser; }
    TextRasteriser* rasteriser() const { return rasteriser_; }

    uint32_t Acquire();
    // The slot is freed; its id is reported once through TakeReleased so the render side can drop
    // its texture.
    void Release(uint32_t id);
    // The rendering of `key` in slot `id`, rendered now only when the key differs from the slot's
    // last one. Null without a rasteriser, for an unknown id or when rendering failed.
    const TextTexture* Get(uint32_t id, const TextRasterKey& key);

    uint64_t renderCount() const { return renderCount_; }
    // Ids released since the last call.
    const std::vector<uint32_t>& released() const { return released_; }
    void ClearReleased() { released_.clear(); }

private:
    struct Slot {
        TextRasterKey key;
        RasterisedText pixels;
        TextTexture texture;
        bool used = false;
        bool rendered = false;
        bool ok = false;
    };
    Slot* Find(uint32_t id);

    TextRasteriser* rasteriser_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> released_;
    uint64_t renderCount_ = 0;
};

}  // namespace engine

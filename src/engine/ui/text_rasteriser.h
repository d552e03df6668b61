#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/text_style.h"

namespace engine {

// A text rendered white into straight RGBA bytes (4 per pixel, rows top to bottom, no padding); the
// alpha carries the glyph coverage. One design pixel per pixel at scale 1.
struct RasterisedText {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Turns a text into pixels. The UI calls it only when a text's key changes.
class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;
    // Fills `out` (reusing its storage). False when the text cannot be rendered; `out` is then empty.
    virtual bool Rasterise(const TextRasterKey& key, RasterisedText& out) = 0;
};

}  // namespace engine

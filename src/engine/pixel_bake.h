#pragma once

#include <cstdint>

#include "engine/render_types.h"

namespace engine {

// Pixels of 32 bits each, A in the top byte, then R, G, B (SDL's ARGB8888), rows `pitch` bytes apart.
struct PixelView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// How a region of a picture is to be drawn: at width x height output pixels, mirrored, tinted (each
// colour channel multiplied by the tint's, as a colour modulation does) and turned by `angle`
// radians about its centre, clockwise on a y-down output.
struct BakeParams {
    RectI source;
    int width = 0;
    int height = 0;
    bool flipX = false;
    bool flipY = false;
    uint8_t tintR = 255, tintG = 255, tintB = 255;
    float angle = 0;
};

// The output rectangle a turned width x height picture covers, relative to its centre.
RectI BakedBounds(const BakeParams& params);

// Draws the region as `params` says into `out`, which must be BakedBounds' size; every pixel of
// `out` is written (transparent where the picture does not reach). Sampling is nearest, from the
// centre of each output pixel, so an unturned picture at twice its size doubles every pixel.
void BakePixels(const PixelView& source, const BakeParams& params, const PixelTarget& out);

// Whether every pixel is fully opaque.
bool IsOpaque(const PixelTarget& pixels);
// Whether every pixel of `region` (inside `source`) is the same fully opaque colour, given in `colour`.
bool IsOneOpaqueColour(const PixelView& source, const RectI& region, uint32_t& colour);

// Blends a solid colour of the given alpha (0..255) over a rectangle of `out`, which must lie
// inside it, as dst = (src * a + dst * (255 - a)) / 255 on each channel; the alpha becomes opaque.
void BlendFill(const PixelTarget& out, const RectI& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Blends the region as `params` says (its angle included) over `out`, centred on (centreX, centreY) in
// output pixels, inside `clip` only, with every pixel's alpha scaled by `alpha` (0..255).
void BlendTurned(const PixelView& source, const BakeParams& params, float centreX, float centreY,
                 uint8_t alpha, const PixelTarget& out, const RectI& clip);

// Blends the unturned region as `params` says (size, mirroring, tint) over `out` with its top-left at
// (x, y), inside `clip` only, with every pixel's alpha scaled by `alpha`; sampled as BakePixels does.
void BlendScaled(const PixelView& source, const BakeParams& params, int x, int y, uint8_t alpha,
                 const PixelTarget& out, const RectI& clip);

// BlendScaled for a picture drawn at exactly twice its size, unmirrored: each pixel becomes two by
// two, tinted as it is read, and opaque pixels are written without reading what is below.
void BlendDoubled(const PixelView& source, const BakeParams& params, int x, int y, uint8_t alpha,
                  const PixelTarget& out, const RectI& clip);

// BlendScaled for a picture drawn at a whole `factor` times its size (3 or more), unmirrored: each
// pixel becomes factor x factor pixels, tinted once as it is read; clear pixels cost next to nothing.
void BlendMagnified(const PixelView& source, const BakeParams& params, int factor, int x, int y,
                    uint8_t alpha, const PixelTarget& out, const RectI& clip);

// Blends all of `source` over `out` with its top-left at (x, y), inside `clip` only, with every
// pixel's alpha scaled by `alpha`. Fully transparent pixels cost next to nothing.
void BlendCopy(const PixelView& source, int x, int y, uint8_t alpha, const PixelTarget& out,
               const RectI& clip);

}  // namespace engine

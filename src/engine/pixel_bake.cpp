#include "engine/pixel_bake.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

const uint32_t* Row(const PixelView& view, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(view.pixels) +
                                             static_cast<std::ptrdiff_t>(y) * view.pitch);
}

uint32_t* Row(const PixelTarget& target, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) +
                                       static_cast<std::ptrdiff_t>(y) * target.pitch);
}

// (v * m) / 255 on one channel, as SDL's colour modulation rounds it.
uint32_t Modulate(uint32_t v, uint32_t m) {
    return (v * m) / 255;
}

uint32_t Tint(uint32_t pixel, const BakeParams& p) {
    if (p.tintR == 255 && p.tintG == 255 && p.tintB == 255) return pixel;
    const uint32_t r = Modulate((pixel >> 16) & 0xff, p.tintR);
    const uint32_t g = Modulate((pixel >> 8) & 0xff, p.tintG);
    const uint32_t b = Modulate(pixel & 0xff, p.tintB);
    return (pixel & 0xff000000u) | (r << 16) | (g << 8) | b;
}

// Source column for each output column of an unturned picture: the centre of output pixel x
// maps to source column floor((x + 0.5) * sourceW / width).
int SourceIndex(int out, int outSize, int sourceSize, bool flip) {
    const auto at =
        static_cast<int>((static_cast<int64_t>(out) * 2 + 1) * sourceSize / (2 * int64_t{outSize}));
    const int clamped = std::clamp(at, 0, sourceSize - 1);
    return flip ? sourceSize - 1 - clamped : clamped;
}

void BakeUpright(const PixelView& source, const BakeParams& p, const PixelTarget& out) {
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* from = Row(source, p.source.y + SourceIndex(y, p.height, p.source.h, p.flipY));
        uint32_t* to = Row(out, y);
        for (int x = 0; x < out.width; ++x) {
            to[x] = Tint(from[p.source.x + SourceIndex(x, p.width, p.source.w, p.flipX)], p);
        }
    }
}

// Blends one pixel of non-premultiplied colour with its alpha already scaled.
uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t keep = 255 - a;
    const uint32_t da = (255 * a + (d >> 24) * keep) / 255;
    const uint32_t dr = (((s >> 16) & 0xff) * a + ((d >> 16) & 0xff) * keep) / 255;
    const uint32_t dg = (((s >> 8) & 0xff) * a + ((d >> 8) & 0xff) * keep) / 255;
    const uint32_t db = ((s & 0xff) * a + (d & 0xff) * keep) / 255;
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

RectI Intersect(const RectI& a, const RectI& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

// Maps output points back into a turned, scaled region and samples it (nearest), tint applied.
struct TurnedSampler {
    const PixelView& source;
    const BakeParams& p;
    float c, s, halfW, halfH, scaleX, scaleY;

    TurnedSampler(const PixelView& view, const BakeParams& params)
        : source(view),
          p(params),
          c(std::cos(params.angle)),
          s(std::sin(params.angle)),
          halfW(static_cast<float>(params.width) / 2),
          halfH(static_cast<float>(params.height) / 2),
          scaleX(static_cast<float>(params.source.w) / static_cast<float>(params.width)),
          scaleY(static_cast<float>(params.source.h) / static_cast<float>(params.height)) {}

    // (dx, dy): the output point relative to the centre; false where the picture does not reach.
    bool Sample(float dx, float dy, uint32_t& pixel) const {
        const float lx = dx * c + dy * s + halfW;
        const float ly = -dx * s + dy * c + halfH;
        if (lx < 0 || ly < 0 || lx >= static_cast<float>(p.width) || ly >= static_cast<float>(p.height))
            return false;
        int sx = std::min(static_cast<int>(lx * scaleX), p.source.w - 1);
        int sy = std::min(static_cast<int>(ly * scaleY), p.source.h - 1);
        if (p.flipX) sx = p.source.w - 1 - sx;
        if (p.flipY) sy = p.source.h - 1 - sy;
        pixel = Tint(Row(source, p.source.y + sy)[p.source.x + sx], p);
        return true;
    }
};

void BakeTurned(const PixelView& source, const BakeParams& p, const PixelTarget& out, const RectI& bounds) {
    const TurnedSampler sampler(source, p);
    for (int y = 0; y < out.height; ++y) {
        uint32_t* to = Row(out, y);
        const float dy = static_cast<float>(bounds.y + y) + 0.5f;
        for (int x = 0; x < out.width; ++x) {
            uint32_t pixel = 0;
            to[x] = sampler.Sample(static_cast<float>(bounds.x + x) + 0.5f, dy, pixel) ? pixel : 0;
        }
    }
}

}  // namespace

RectI BakedBounds(const BakeParams& params) {
    if (params.angle == 0) return {-params.width / 2, -params.height / 2, params.width, params.height};
    const float c = std::abs(std::cos(params.angle));
    const float s = std::abs(std::sin(params.angle));
    const float w = static_cast<float>(params.width) * c + static_cast<float>(params.height) * s;
    const float h = static_cast<float>(params.width) * s + static_cast<float>(params.height) * c;
    const int bw = static_cast<int>(std::ceil(w)) + 2;
    const int bh = static_cast<int>(std::ceil(h)) + 2;
    return {-bw / 2, -bh / 2, bw, bh};
}

void BakePixels(const PixelView& source, const BakeParams& params, const PixelTarget& out) {
    if (out.pixels == nullptr || out.width <= 0 || out.height <= 0 || params.source.w <= 0 ||
        params.source.h <= 0 || params.width <= 0 || params.height <= 0)
        return;
    if (params.angle == 0) {
        BakeUpright(source, params, out);
    } else {
        BakeTurned(source, params, out, BakedBounds(params));
    }
}

bool IsOpaque(const PixelTarget& pixels) {
    for (int y = 0; y < pixels.height; ++y) {
        const uint32_t* row = Row(pixels, y);
        uint32_t all = 0xff000000u;
        for (int x = 0; x < pixels.width; ++x) all &= row[x];
        if (all != 0xff000000u) return false;
    }
    return true;
}

void BlendFill(const PixelTarget& out, const RectI& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint32_t keep = 255u - a;
    // The colour's share of each channel, with the rounding of the division folded in.
    const uint32_t addR = r * uint32_t{a};
    const uint32_t addG = g * uint32_t{a};
    const uint32_t addB = b * uint32_t{a};
    const uint32_t addA = 255u * a;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        uint32_t* row = Row(out, y) + rect.x;
        for (int x = 0; x < rect.w; ++x) {
            const uint32_t d = row[x];
            const uint32_t da = ((d >> 24) * keep + addA) / 255;
            const uint32_t dr = (((d >> 16) & 0xff) * keep + addR) / 255;
            const uint32_t dg = (((d >> 8) & 0xff) * keep + addG) / 255;
            const uint32_t db = ((d & 0xff) * keep + addB) / 255;
            row[x] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
}

void BlendTurned(const PixelView& source, const BakeParams& params, float centreX, float centreY,
                 uint8_t alpha, const PixelTarget& out, const RectI& clip) {
    if (alpha == 0 || params.width <= 0 || params.height <= 0 || params.source.w <= 0 || params.source.h <= 0)
        return;
    const RectI bounds = BakedBounds(params);
    const int left = static_cast<int>(std::floor(centreX)) + bounds.x;
    const int top = static_cast<int>(std::floor(centreY)) + bounds.y;
    const RectI area =
        Intersect(Intersect({left, top, bounds.w, bounds.h}, clip), {0, 0, out.width, out.height});
    const TurnedSampler sampler(source, params);
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = Row(out, y);
        const float dy = static_cast<float>(y) + 0.5f - centreY;
        for (int x = area.x; x < area.x + area.w; ++x) {
            uint32_t pixel = 0;
            if (!sampler.Sample(static_cast<float>(x) + 0.5f - centreX, dy, pixel)) continue;
            const uint32_t a = ((pixel >> 24) * alpha) / 255;
            if (a != 0) row[x] = Blend(row[x], pixel, a);
        }
    }
}

void BlendCopy(const PixelView& source, int x, int y, uint8_t alpha, const PixelTarget& out,
               const RectI& clip) {
    if (alpha == 0) return;
    const RectI area =
        Intersect(Intersect({x, y, source.width, source.height}, clip), {0, 0, out.width, out.height});
    for (int row = area.y; row < area.y + area.h; ++row) {
        const uint32_t* from = Row(source, row - y) + (area.x - x);
        uint32_t* to = Row(out, row) + area.x;
        for (int i = 0; i < area.w; ++i) {
            const uint32_t pixel = from[i];
            const uint32_t a = ((pixel >> 24) * alpha) / 255;
            if (a != 0) to[i] = Blend(to[i], pixel, a);
        }
    }
}

}  // namespace engine

/*
 * Draws 32-bit ARGB pictures on the CPU by walking output pixels and finding the source pixel
 * under each one. The Bake path overwrites its target, while the Blend functions composite over
 * what is already there. Both take their source position from integer index arithmetic or, for
 * turned pictures, from TurnedSampler, and apply the tint before the alpha is used to mix. The
 * SSE2 loops handle groups of pixels and leave the remainder to scalar code that gives the same
 * values. Apart from BlendFill, the blends first cut their area to the clip and the target, so
 * inner loops write without bounds tests; the source region must lie inside its view.
 */
#include "engine/pixel_bake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// The pitch counts bytes, so the step is made on a byte pointer. Widening y first keeps the
// product out of int range limits on large pictures.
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
    // The division truncates: 200 * 128 / 255 gives 100. A factor of 255 returns v unchanged.
    return (v * m) / 255;
}

uint32_t Tint(uint32_t pixel, const BakeParams& p) {
    // A white tint would multiply every channel to itself, so this only saves the work.
    if (p.tintR == 255 && p.tintG == 255 && p.tintB == 255) return pixel;
    const uint32_t r = Modulate((pixel >> 16) & 0xff, p.tintR);
    const uint32_t g = Modulate((pixel >> 8) & 0xff, p.tintG);
    const uint32_t b = Modulate(pixel & 0xff, p.tintB);
    // Alpha passes through untouched, which lets callers read a pixel's alpha before or after
    // tinting.
    return (pixel & 0xff000000u) | (r << 16) | (g << 8) | b;
}

// Source column for each output column of an unturned picture: the centre of output pixel x
// maps to source column floor((x + 0.5) * sourceW / width).
int SourceIndex(int out, int outSize, int sourceSize, bool flip) {
    // Doubling both sides of the fraction expresses the half-pixel centre in integers. With 4
    // source pixels drawn at 8, output 3 gives 7 * 4 / 16 = 1 and output 5 gives 11 * 4 / 16 = 2.
    // The 64-bit product cannot overflow for int sizes.
    const auto at =
        static_cast<int>((static_cast<int64_t>(out) * 2 + 1) * sourceSize / (2 * int64_t{outSize}));
    // For out in [0, outSize) the result is already in range. Beyond it, as when a baked target is
    // wider than the drawn size, the clamp repeats the edge pixel.
    const int clamped = std::clamp(at, 0, sourceSize - 1);
    return flip ? sourceSize - 1 - clamped : clamped;
}

void BakeUpright(const PixelView& source, const BakeParams& p, const PixelTarget& out) {
    // Every row uses the same horizontal mapping, so it is worked out once. The entries include
    // source.x and therefore index from the start of the view's row, not of the region.
    std::vector<int> columns(static_cast<std::size_t>(out.width));
    for (int x = 0; x < out.width; ++x)
        columns[static_cast<std::size_t>(x)] = p.source.x + SourceIndex(x, p.width, p.source.w, p.flipX);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* from = Row(source, p.source.y + SourceIndex(y, p.height, p.source.h, p.flipY));
        uint32_t* to = Row(out, y);
        for (int x = 0; x < out.width; ++x) to[x] = Tint(from[columns[static_cast<std::size_t>(x)]], p);
    }
}

// Blends one pixel of non-premultiplied colour with its alpha already scaled.
uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) {
    // a must be at most 255, or this unsigned subtraction wraps. The alpha byte inside s is
    // ignored; callers pass the scaled value in a.
    const uint32_t keep = 255 - a;
    // Alpha is mixed as if the source were 255, so an opaque destination stays opaque: (255 * 128
    // + 255 * 127) / 255 = 255. A clear one takes a itself.
    const uint32_t da = (255 * a + (d >> 24) * keep) / 255;
    const uint32_t dr = (((s >> 16) & 0xff) * a + ((d >> 16) & 0xff) * keep) / 255;
    const uint32_t dg = (((s >> 8) & 0xff) * a + ((d >> 8) & 0xff) * keep) / 255;
    const uint32_t db = ((s & 0xff) * a + (d & 0xff) * keep) / 255;
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

#if defined(__SSE2__)
// x / 255 on 16-bit lanes holding at most 255 * 255, rounded as (x + 1 + (x >> 8)) >> 8 rounds.
__m128i Div255(__m128i x) {
    // Over this range the result equals the truncating x / 255 of the scalar code: 509 gives 511
    // >> 8 = 1 and 510 gives 512 >> 8 = 2. The largest sum is 65025 + 1 + 254 = 65280, which still
    // fits an unsigned lane; the shifts must be logical because such values have the sign bit set.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels (one half of a register, widened to 16 bits a channel) blended with their alpha
// scaled by `alpha`.
__m128i BlendHalf(__m128i d, __m128i s, __m128i alpha) {
    // Each pixel's own alpha (lane 3 of 4) in all four lanes, times the overall alpha.
    const __m128i own = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    // The product is at most 255 * 255, so the low 16 bits that mullo keeps are the whole of it.
    const __m128i a = Div255(_mm_mullo_epi16(own, alpha));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The alpha channel itself blends towards 255.
    const __m128i sa = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    // The weights a and keep add up to 255, so the two products together never pass 65025 and the
    // lane cannot overflow before the division.
    return Div255(_mm_add_epi16(_mm_mullo_epi16(sa, a), _mm_mullo_epi16(d, keep)));
}

// Widens the bytes to 16-bit lanes, blends each half and packs them back in the same order. Clear
// pixels need no test: their weight is 0, so d * 255 / 255 returns the destination unchanged.
__m128i BlendFour(__m128i d, __m128i s, uint8_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_set1_epi16(alpha);
    const __m128i lo = BlendHalf(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), a);
    const __m128i hi = BlendHalf(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), a);
    return _mm_packus_epi16(lo, hi);
}
#endif

// Maps output points back into a turned, scaled region and samples it (nearest), tint applied.
struct TurnedSampler {
    // Both are references, so the view and the parameters must outlive the sampler.
    const PixelView& source;
    const BakeParams& p;
    // The half sizes are in output pixels, and the scales are source pixels per output pixel: a
    // 16-pixel region drawn 32 wide has scaleX 0.5.
    float c, s, halfW, halfH, scaleX, scaleY;

    // The output width and height are divisors here, so both must be positive; the callers check
    // that before building a sampler.
    TurnedSampler(const PixelView& view, const BakeParams& params)
        : source(view),
          p(params),
          c(std::cos(params.angle)),
          s(std::sin(params.angle)),
          halfW(static_cast<float>(params.width) / 2),
          halfH(static_cast<float>(params.height) / 2),
          scaleX(static_cast<float>(params.source.w) / static_cast<float>(params.width)),
          scaleY(static_cast<float>(params.source.h) / static_cast<float>(params.height)) {}

    // Narrows [first, last) of a row at height dy (relative to the centre), whose pixel `first`
    // is at dx0, to the pixels the picture may reach, with a pixel to spare on either side.
    void RowSpan(float dy, float dx0, int& first, int& last) const {
        // low and high bound dx, the distance from the centre along the row. They start wider than
        // any picture and each call to narrow can only tighten them.
        float low = -1e9f;
        float high = 1e9f;
        // lx = dx * c + dy * s + halfW must lie in [0, width); ly = -dx * s + dy * c + halfH in [0, height).
        const auto narrow = [&](float slope, float offset, float size) {
            // The row runs almost parallel to this pair of sides, so the coordinate hardly changes
            // along it and dividing by the slope would be meaningless. The pair then either sets
            // no limit or rules out the row.
            if (std::abs(slope) < 1e-6f) {
                if (offset < 0 || offset >= size) high = low - 1;
                return;
            }
            // a and b are where the row crosses the two sides. For size 100 and offset 60, slope
            // 0.5 gives -120 and 80, but slope -0.5 gives 120 and -80, so min and max are needed
            // to order them.
            const float a = (0 - offset) / slope;
            const float b = (size - offset) / slope;
            low = std::max(low, std::min(a, b));
            high = std::min(high, std::max(a, b));
        };
        narrow(c, dy * s + halfW, static_cast<float>(p.width));
        narrow(-s, dy * c + halfH, static_cast<float>(p.height));
        // The two intervals do not meet, so the row misses the picture; an empty span makes the
        // caller's loop do nothing.
        if (high < low) {
            last = first;
            return;
        }
        // Both ends are measured from the original first, which the next statement overwrites.
        const int start = first;
        // The margin absorbs floating-point rounding. The span may be slightly too wide, since
        // Sample decides each pixel exactly, but one too narrow would lose edge pixels. Taking max
        // and min against the incoming ends keeps it inside the clipped area.
        first = std::max(first, start + static_cast<int>(std::floor(low - dx0)) - 1);
        last = std::min(last, start + static_cast<int>(std::ceil(high - dx0)) + 1);
    }

    // (dx, dy): the output point relative to the centre; false where the picture does not reach.
    bool Sample(float dx, float dy, uint32_t& pixel) const {
        // Undoes the turn, then moves the origin to the picture's top-left corner. At a quarter
        // turn (c near 0, s = 1) the point 10 below the centre maps to 10 right of the picture's
        // centre, so the right side points down.
        const float lx = dx * c + dy * s + halfW;
        const float ly = -dx * s + dy * c + halfH;
        // This must come before the casts to int, which truncate towards zero and would turn -0.4
        // into column 0.
        if (lx < 0 || ly < 0 || lx >= static_cast<float>(p.width) || ly >= static_cast<float>(p.height))
            return false;
        // A coordinate just under the width can round up to source.w when scaled, hence the upper
        // limit.
        int sx = std::min(static_cast<int>(lx * scaleX), p.source.w - 1);
        int sy = std::min(static_cast<int>(ly * scaleY), p.source.h - 1);
        // Mirroring happens in the picture's own axes, so it takes effect before the turn.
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
        // Adding the bounds' origin makes the position relative to the picture's centre. With
        // bounds 12 wide from -6, the columns are sampled at -5.5 to 5.5. The target must have the
        // size of these bounds to hold the whole picture.
        const float dy = static_cast<float>(bounds.y + y) + 0.5f;
        for (int x = 0; x < out.width; ++x) {
            uint32_t pixel = 0;
            to[x] = sampler.Sample(static_cast<float>(bounds.x + x) + 0.5f, dy, pixel) ? pixel : 0;
        }
    }
}

}  // namespace

RectI BakedBounds(const BakeParams& params) {
    // An unturned picture gets its exact size without spare pixels, matching the upright path that
    // BakePixels chooses with the same test.
    if (params.angle == 0) return {-params.width / 2, -params.height / 2, params.width, params.height};
    const float c = std::abs(std::cos(params.angle));
    const float s = std::abs(std::sin(params.angle));
    // These are the extents of the turned rectangle. For 30 by 40 with cosine 0.6 and sine 0.8
    // they are 18 + 32 = 50 and 24 + 24 = 48.
    const float w = static_cast<float>(params.width) * c + static_cast<float>(params.height) * s;
    const float h = static_cast<float>(params.width) * s + static_cast<float>(params.height) * c;
    // The two extra pixels leave room on both sides even when an odd size is halved: 53 starts at
    // -26 and ends at 27, which still holds a picture 51 wide.
    const int bw = static_cast<int>(std::ceil(w)) + 2;
    const int bh = static_cast<int>(std::ceil(h)) + 2;
    return {-bw / 2, -bh / 2, bw, bh};
}

void BakePixels(const PixelView& source, const BakeParams& params, const PixelTarget& out) {
    // The sizes are divisors further down. When one is not positive, the target is left as it was.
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
        // Starting from the alpha bits alone keeps colour out of the comparison; one pixel that
        // lacks any alpha bit clears it for good. A picture without pixels counts as opaque.
        uint32_t all = 0xff000000u;
        for (int x = 0; x < pixels.width; ++x) all &= row[x];
        if (all != 0xff000000u) return false;
    }
    return true;
}

bool IsOneOpaqueColour(const PixelView& source, const RectI& region, uint32_t& colour) {
    // An empty region has no first pixel to compare with. On every false result, colour is left
    // unwritten.
    if (region.w <= 0 || region.h <= 0) return false;
    const uint32_t first = Row(source, region.y)[region.x];
    // Testing one alpha is enough, because all the other pixels must equal this one in all 32
    // bits.
    if ((first >> 24) != 0xff) return false;
    for (int y = region.y; y < region.y + region.h; ++y) {
        const uint32_t* row = Row(source, y) + region.x;
        for (int x = 0; x < region.w; ++x) {
            if (row[x] != first) return false;
        }
    }
    colour = first;
    return true;
}

void BlendFill(const PixelTarget& out, const RectI& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The colour carries alpha 255 so that the vector code can treat all four channels alike. With
    // a = 128, a channel of 200 over 100 becomes (25600 + 12700) / 255 = 150.
    const uint32_t colour = 0xff000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        uint32_t* row = Row(out, y) + rect.x;
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(255 - a));
        // The source half of the formula is the same for every pixel, so it is multiplied out
        // once. Two widened copies of the colour fill the register, and it serves both halves of
        // each group.
        const __m128i add = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero),
                                            _mm_set1_epi16(a));
        // A rectangle 10 wide takes two groups here and leaves two pixels to the scalar loop.
        // Loads and stores are unaligned because rect.x may be any column.
        for (; x + 4 <= rect.w; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i lo = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), add));
            const __m128i hi = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), add));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < rect.w; ++x) row[x] = Blend(row[x], colour, a);
    }
}

void BlendTurned(const PixelView& source, const BakeParams& params, float centreX, float centreY,
                 uint8_t alpha, const PixelTarget& out, const RectI& clip) {
    if (alpha == 0 || params.width <= 0 || params.height <= 0 || params.source.w <= 0 || params.source.h <= 0)
        return;
    const RectI bounds = BakedBounds(params);
    // For a turned picture, the spare pixels in the bounds cover the fraction of the centre that
    // floor drops.
    const int left = static_cast<int>(std::floor(centreX)) + bounds.x;
    const int top = static_cast<int>(std::floor(centreY)) + bounds.y;
    const RectI area =
        Intersect(Intersect({left, top, bounds.w, bounds.h}, clip), {0, 0, out.width, out.height});
    const TurnedSampler sampler(source, params);
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = Row(out, y);
        // The exact centre is used here, not the floored one, so a picture moves smoothly by parts
        // of a pixel.
        const float dy = static_cast<float>(y) + 0.5f - centreY;
        int first = area.x;
        int last = area.x + area.w;
        // The second argument is the offset of the centre of column area.x, the pixel that first
        // stands for on entry.
        sampler.RowSpan(dy, static_cast<float>(area.x) + 0.5f - centreX, first, last);
        for (int x = first; x < last; ++x) {
            uint32_t pixel = 0;
            if (!sampler.Sample(static_cast<float>(x) + 0.5f - centreX, dy, pixel)) continue;
            // The pixel's own alpha and the overall one multiply: 128 and 128 give 64. Zero would
            // leave the destination as it is, so the write is skipped.
            const uint32_t a = ((pixel >> 24) * alpha) / 255;
            if (a != 0) row[x] = Blend(row[x], pixel, a);
        }
    }
}

void BlendScaled(const PixelView& source, const BakeParams& p, int x, int y, uint8_t alpha,
                 const PixelTarget& out, const RectI& clip) {
    constexpr int kMaxColumns = 4096;
    if (alpha == 0 || p.width <= 0 || p.height <= 0 || p.source.w <= 0 || p.source.h <= 0) return;
    const RectI area = Intersect(Intersect({x, y, p.width, p.height}, clip), {0, 0, out.width, out.height});
    // The limit applies to the visible columns after clipping, not to p.width. A wider area is not
    // drawn at all, since the column table has a fixed size.
    if (area.w <= 0 || area.w > kMaxColumns) return;
    // Left uninitialised; only the first area.w entries are filled and read.
    std::array<int, kMaxColumns> columns;
    for (int i = 0; i < area.w; ++i)
        columns[static_cast<std::size_t>(i)] =
            p.source.x + SourceIndex(area.x - x + i, p.width, p.source.w, p.flipX);
    for (int row = area.y; row < area.y + area.h; ++row) {
        // Positions count from the unclipped top-left, here and in the column table, so clipping
        // never shifts the sampling. With y = -10, the first visible row samples as output row 10.
        const uint32_t* from = Row(source, p.source.y + SourceIndex(row - y, p.height, p.source.h, p.flipY));
        uint32_t* to = Row(out, row) + area.x;
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
        const bool tinted = p.tintR != 255 || p.tintG != 255 || p.tintB != 255;
        // The arguments run from the highest lane down, which puts blue in lane 0 as the widened
        // pixels have it. The 255 in the alpha lanes leaves alpha unchanged, so alphas stays valid
        // after tinting.
        const __m128i tint = _mm_set_epi16(255, p.tintR, p.tintG, p.tintB, 255, p.tintR, p.tintG, p.tintB);
        for (; i + 4 <= area.w; i += 4) {
            const auto* c = &columns[static_cast<std::size_t>(i)];
            __m128i s = _mm_set_epi32(static_cast<int>(from[c[3]]), static_cast<int>(from[c[2]]),
                                      static_cast<int>(from[c[1]]), static_cast<int>(from[c[0]]));
            const __m128i alphas = _mm_and_si128(s, opaque);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xffff) continue;  // all clear
            if (tinted) {
                s = _mm_packus_epi16(Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint)),
                                     Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint)));
            }
            auto* at = reinterpret_cast<__m128i*>(to + i);
            // At full alpha the blend would reproduce the source exactly, so four opaque pixels
            // are stored without reading the destination.
            if (alpha == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, opaque)) == 0xffff) {
                _mm_storeu_si128(at, s);
            } else {
                _mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), s, alpha));
            }
        }
#endif
        for (; i < area.w; ++i) {
            const uint32_t pixel = from[columns[static_cast<std::size_t>(i)]];
            const uint32_t a = ((pixel >> 24) * alpha) / 255;
            if (a != 0) to[i] = Blend(to[i], Tint(pixel, p), a);
        }
    }
}

namespace {

// Output columns [ox, end) of `kRows` output rows (one, or the two of one source row) of a picture
// doubled from column x: each source pixel is read, tinted and widened once for all of them.
template <int kRows>
void DoubleRows(const uint32_t* from, uint32_t* const* rows, int x, int ox, int end, const BakeParams& p,
                uint8_t alpha) {
    // Draws one output column in each row. With x = 10, columns 10 and 11 both read from[0] and
    // column 12 reads from[1].
    const auto putOne = [&](int at) {
        const uint32_t pixel = Tint(from[(at - x) / 2], p);
        const uint32_t a = ((pixel >> 24) * alpha) / 255;
        if (a == 0) return;
        for (int r = 0; r < kRows; ++r) rows[r][at] = Blend(rows[r][at], pixel, a);
    };
#if defined(__SSE2__)
    const bool tinted = p.tintR != 255 || p.tintG != 255 || p.tintB != 255;
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_set_epi16(255, p.tintR, p.tintG, p.tintB, 255, p.tintR, p.tintG, p.tintB);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    // Whole groups of four source pixels that start on an even output column.
    if (((ox - x) & 1) != 0 && ox < end) putOne(ox++);
    for (; ox + 8 <= end; ox += 8) {
        // Eight output columns use exactly these four source pixels, so the load stays within the
        // columns that are drawn.
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + (ox - x) / 2));
        const __m128i alphas = _mm_and_si128(s, opaque);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xffff) continue;  // all clear
        if (tinted) {
            const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint));
            const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint));
            s = _mm_packus_epi16(lo, hi);
        }
        // Interleaving the register with itself doubles each pixel: p0 p1 p2 p3 becomes p0 p0 p1
        // p1 here and p2 p2 p3 p3 in second.
        const __m128i first = _mm_unpacklo_epi32(s, s);
        const __m128i second = _mm_unpackhi_epi32(s, s);
        if (alpha == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, opaque)) == 0xffff) {
            for (int r = 0; r < kRows; ++r) {
                auto* at = reinterpret_cast<__m128i*>(rows[r] + ox);
                _mm_storeu_si128(at, first);
                _mm_storeu_si128(at + 1, second);
            }
        } else {
            for (int r = 0; r < kRows; ++r) {
                auto* at = reinterpret_cast<__m128i*>(rows[r] + ox);
                _mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), first, alpha));
                _mm_storeu_si128(at + 1, BlendFour(_mm_loadu_si128(at + 1), second, alpha));
            }
        }
    }
#endif
    for (; ox < end; ++ox) putOne(ox);
}

}  // namespace

void BlendDoubled(const PixelView& source, const BakeParams& p, int x, int y, uint8_t alpha,
                  const PixelTarget& out, const RectI& clip) {
    if (alpha == 0 || p.source.w <= 0 || p.source.h <= 0) return;
    // The size comes from the source region alone; width, height, mirroring and angle in p are not
    // read.
    const RectI area =
        Intersect(Intersect({x, y, p.source.w * 2, p.source.h * 2}, clip), {0, 0, out.width, out.height});
    if (area.w <= 0 || area.h <= 0) return;
    const int bottom = area.y + area.h;
    // The two output rows of a source row are made together; a row whose twin is clipped off is made
    // alone.
    for (int row = area.y; row < bottom;) {
        const uint32_t* from = Row(source, p.source.y + (row - y) / 2) + p.source.x;
        // The second pointer is null on the last visible row, and the single-row version never
        // touches it.
        uint32_t* const rows[2] = {Row(out, row), row + 1 < bottom ? Row(out, row + 1) : nullptr};
        // An odd offset means the clip cut off the first copy of this source row. With y = 5 and a
        // first visible row of 6, row 6 is drawn alone, then 7 and 8 form a pair.
        if (((row - y) & 1) == 0 && rows[1] != nullptr) {
            DoubleRows<2>(from, rows, x, area.x, area.x + area.w, p, alpha);
            row += 2;
        } else {
            DoubleRows<1>(from, rows, x, area.x, area.x + area.w, p, alpha);
            row += 1;
        }
    }
}

void BlendMagnified(const PixelView& source, const BakeParams& p, int factor, int x, int y, uint8_t alpha,
                    const PixelTarget& out, const RectI& clip) {
    if (alpha == 0 || factor <= 0 || p.source.w <= 0 || p.source.h <= 0) return;
    const RectI area = Intersect(Intersect({x, y, p.source.w * factor, p.source.h * factor}, clip),
                                 {0, 0, out.width, out.height});
    for (int row = area.y; row < area.y + area.h; ++row) {
        const uint32_t* from = Row(source, p.source.y + (row - y) / factor) + p.source.x;
        uint32_t* to = Row(out, row);
        int ox = area.x;
        const int end = area.x + area.w;
        while (ox < end) {
            const int column = (ox - x) / factor;
            // With x = 10 and factor 3, column 14 belongs to source column 1, whose run ends at
            // 16. Deriving the column from ox lets the first run start partway through a pixel,
            // and min cuts the last one at the clip.
            const int runEnd = std::min(end, x + (column + 1) * factor);
            const uint32_t pixel = from[column];
            const uint32_t a = ((pixel >> 24) * alpha) / 255;
#if defined(__SSE2__)
            // A whole run of four (a picture at four times its size, the full-screen flashes) is
            // one register of the same pixel, blended four at a time.
            if (runEnd - ox == 4 && a != 0 && a != 255) {
                auto* at = reinterpret_cast<__m128i*>(to + ox);
                // The register keeps the pixel's unscaled alpha, because BlendFour applies the
                // overall alpha itself; passing a would scale it twice.
                const __m128i s = _mm_set1_epi32(static_cast<int>(Tint(pixel, p)));
                _mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), s, alpha));
                ox = runEnd;
                continue;
            }
#endif
            // Only an opaque pixel at full overall alpha reaches 255, so the run can be
            // overwritten.
            if (a == 255) {
                const uint32_t tinted = Tint(pixel, p);
                for (; ox < runEnd; ++ox) to[ox] = tinted;
            } else if (a != 0) {
                const uint32_t tinted = Tint(pixel, p);
                for (; ox < runEnd; ++ox) to[ox] = Blend(to[ox], tinted, a);
            }
            // Needed for clear runs, which neither branch advances; without it the loop would
            // never end.
            ox = runEnd;
        }
    }
}

void BlendCopy(const PixelView& source, int x, int y, uint8_t alpha, const PixelTarget& out,
               const RectI& clip) {
    if (alpha == 0) return;
    const RectI area =
        Intersect(Intersect({x, y, source.width, source.height}, clip), {0, 0, out.width, out.height});
    for (int row = area.y; row < area.y + area.h; ++row) {
        // Skips the source columns cut off on the left: with x = -3 and a visible area from 0,
        // reading starts at source column 3.
        const uint32_t* from = Row(source, row - y) + (area.x - x);
        uint32_t* to = Row(out, row) + area.x;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= area.w; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            // The shift leaves only alpha in each lane, so clear pixels are recognised whatever
            // colour they hold.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128())) == 0xffff)
                continue;  // four clear pixels
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), BlendFour(d, s, alpha));
        }
#endif
        for (; i < area.w; ++i) {
            const uint32_t pixel = from[i];
            const uint32_t a = ((pixel >> 24) * alpha) / 255;
            if (a != 0) to[i] = Blend(to[i], pixel, a);
        }
    }
}

}  // namespace engine

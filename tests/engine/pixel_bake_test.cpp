/*
 * Checks software drawing of 32-bit pixels: baking a picture into a buffer, testing for opacity,
 * and blending fills and pictures into a target under a clip. The bake is checked first against
 * pixels written out by hand and then serves as the reference for the scaled, doubled and
 * magnified blends. Small structs own the pixels and hand out views that point into them, so they
 * must outlive the call that uses the view. Canvases start with a known fill, which makes both
 * missed and stray writes visible.
 */
#include "engine/pixel_bake.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// Alpha is in the top byte, then red, green and blue.
constexpr uint32_t kRed = 0xffff0000u;
constexpr uint32_t kGreen = 0xff00ff00u;
constexpr uint32_t kBlue = 0xff0000ffu;
constexpr uint32_t kWhite = 0xffffffffu;

// A 2x2 picture: red, green on top; blue, white below.
struct Picture {
    std::vector<uint32_t> pixels{kRed, kGreen, kBlue, kWhite};
    // The last value is the row length in bytes: two pixels of four bytes. The view points into
    // this object's vector, so a temporary Picture is fine as a call argument but a view of it
    // must not be stored.
    PixelView View() const { return {pixels.data(), 2, 2, 8}; }
};

struct Canvas {
    int width, height;
    std::vector<uint32_t> pixels;
    Canvas(int w, int h, uint32_t fill) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
    PixelTarget Target() { return {pixels.data(), width, height, width * 4}; }
    // There is no range check, so a negative or too large x can read a neighbouring row.
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

struct BakeCase {
    std::string name;
    BakeParams params;
    std::vector<uint32_t> expected;  // row by row, BakedBounds' size
};

class BakeCases : public ::testing::TestWithParam<BakeCase> {};

TEST_P(BakeCases, GiveThePictureAsDrawn) {
    const BakeCase& c = GetParam();
    const RectI bounds = BakedBounds(c.params);
    // The fill appears in none of the expected pictures, so a pixel the bake leaves unwritten
    // fails the comparison.
    Canvas out(bounds.w, bounds.h, 0x12345678u);
    BakePixels(Picture().View(), c.params, out.Target());
    // Vectors of different length are unequal, so this also checks the size that BakedBounds
    // gives.
    EXPECT_EQ(out.pixels, c.expected);
}

BakeParams Params(int w, int h) {
    BakeParams p;
    p.source = {0, 0, 2, 2};
    p.width = w;
    p.height = h;
    return p;
}

BakeParams Flipped(bool x, bool y) {
    BakeParams p = Params(2, 2);
    p.flipX = x;
    p.flipY = y;
    return p;
}

// Each channel is scaled by its tint over 255: red's 255 becomes 128 (0x80), green turns black,
// blue stays, and white becomes 0xff8000ff. Alpha is not affected.
BakeParams Tinted() {
    BakeParams p = Params(2, 2);
    p.tintR = 128;
    p.tintG = 0;
    p.tintB = 255;
    return p;
}

BakeParams Cropped() {
    BakeParams p = Params(2, 1);
    // Starts at the second row and takes one row, so just blue and white are in reach.
    p.source = {0, 1, 2, 1};
    return p;
}

// The expected pixels follow from sampling at pixel centres without mixing. At half size the
// single centre 0.5 maps to 1.0 in the source, which picks column 1, row 1: white. Stretched to 4
// x 1, the centres 0.5 to 3.5 map to 0.25, 0.75, 1.25 and 1.75, so each column appears twice, and
// the one row is again the lower.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BakeCases,
    ::testing::Values(
        BakeCase{"AsItIs", Params(2, 2), {kRed, kGreen, kBlue, kWhite}},
        BakeCase{"TwiceTheSizeDoublesEveryPixel",
                 Params(4, 4),
                 {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen, kBlue, kBlue, kWhite, kWhite, kBlue,
                  kBlue, kWhite, kWhite}},
        BakeCase{"HalfTheSizeKeepsOnePixel", Params(1, 1), {kWhite}},
        BakeCase{"StretchedAcross", Params(4, 1), {kBlue, kBlue, kWhite, kWhite}},
        BakeCase{"MirroredLeftRight", Flipped(true, false), {kGreen, kRed, kWhite, kBlue}},
        BakeCase{"MirroredTopBottom", Flipped(false, true), {kBlue, kWhite, kRed, kGreen}},
        BakeCase{"TintedChannelByChannel", Tinted(), {0xff800000u, 0xff000000u, 0xff0000ffu, 0xff8000ffu}},
        BakeCase{"ARegionOfThePicture", Cropped(), {kBlue, kWhite}}),
    [](const ::testing::TestParamInfo<BakeCase>& c) { return c.param.name; });

TEST(BakePixels, AQuarterTurnClockwiseBringsTheLeftColumnToTheTop) {
    BakeParams p = Params(2, 2);
    p.angle = 3.14159265f / 2;
    const RectI bounds = BakedBounds(p);
    Canvas out(bounds.w, bounds.h, 0x12345678u);
    BakePixels(Picture().View(), p, out.Target());
    // The bounds are relative to the point the picture turns about, so their negated corner is
    // that point on the canvas. The four pixels around it hold the turned picture.
    const int cx = -bounds.x;
    const int cy = -bounds.y;
    EXPECT_EQ(out.At(cx - 1, cy - 1), kBlue);
    EXPECT_EQ(out.At(cx, cy - 1), kRed);
    EXPECT_EQ(out.At(cx - 1, cy), kWhite);
    EXPECT_EQ(out.At(cx, cy), kGreen);
    // This corner lies outside the four turned pixels, so the bounds must reach past them and the
    // bake must overwrite the fill there with 0.
    EXPECT_EQ(out.At(0, 0), 0u) << "the corners the turned picture leaves are clear";
}

TEST(IsOpaque, OnlyWhenEveryPixelIs) {
    Canvas solid(3, 2, kRed);
    EXPECT_TRUE(IsOpaque(solid.Target()));
    // One step below full alpha, on a pixel in the middle of the second row, is enough to lose
    // opacity.
    solid.pixels[4] = 0xfe00ff00u;
    EXPECT_FALSE(IsOpaque(solid.Target()));
}

TEST(IsOneOpaqueColour, OnlyARegionWhosePixelsAreAllTheSameOpaqueColour) {
    Canvas picture(4, 3, kRed);
    picture.pixels[0] = kBlue;  // outside the region looked at
    const PixelView view{picture.pixels.data(), 4, 3, 16};
    uint32_t colour = 0;
    // The region begins at column 1 and so leaves out the blue pixel in column 0. The second call
    // takes that column in and must fail.
    EXPECT_TRUE(IsOneOpaqueColour(view, {1, 0, 3, 3}, colour));
    EXPECT_EQ(colour, kRed);
    EXPECT_FALSE(IsOneOpaqueColour(view, {0, 0, 4, 3}, colour));
    // One colour throughout, yet half transparent, so being uniform is not enough.
    Canvas faint(2, 2, 0x80ff0000u);
    EXPECT_FALSE(IsOneOpaqueColour({faint.pixels.data(), 2, 2, 8}, {0, 0, 2, 2}, colour));
}

// Channel by channel: (src * a + dst * (255 - a)) / 255, and the alpha goes to opaque.
TEST(BlendFill, MixesTheColourIntoTheRectangleOnly) {
    Canvas out(9, 3, 0xff204060u);
    // Division rounds down. Red: (255 * 128 + 32 * 127) / 255 = 143 (0x8f). Green: 64 * 127 / 255
    // = 31 (0x1f). Blue: 96 * 127 / 255 = 47 (0x2f). The rectangle is seven wide, not a multiple
    // of four.
    BlendFill(out.Target(), {1, 1, 7, 1}, 255, 0, 0, 128);
    for (int x = 1; x < 8; ++x) EXPECT_EQ(out.At(x, 1), 0xff8f1f2fu) << x;
    EXPECT_EQ(out.At(0, 1), 0xff204060u);
    EXPECT_EQ(out.At(8, 1), 0xff204060u);
    EXPECT_EQ(out.At(4, 0), 0xff204060u);
    EXPECT_EQ(out.At(4, 2), 0xff204060u);
}

TEST(BlendCopy, ScalesEachPixelsAlphaAndLeavesClearPixelsAlone) {
    // Eleven pixels, so that both the four-at-a-time and the one-at-a-time loops run.
    std::vector<uint32_t> source(11, 0xffff0000u);
    // Clear but with white in its colour channels, so code that adds colour without regard to
    // alpha would be noticed. It falls in the first group of four, while pixel 9 comes after the
    // two full groups.
    source[1] = 0x00ffffffu;  // clear
    source[9] = 0x80ff0000u;  // half
    Canvas out(11, 1, 0xff0000ffu);
    BlendCopy({source.data(), 11, 1, 44}, 0, 0, 255, out.Target(), {0, 0, 11, 1});
    EXPECT_EQ(out.At(0, 0), 0xffff0000u);
    EXPECT_EQ(out.At(1, 0), 0xff0000ffu);
    // Half red over blue: 255 * 128 / 255 = 0x80 red and 255 * 127 / 255 = 0x7f blue.
    EXPECT_EQ(out.At(9, 0), 0xff80007fu);
    EXPECT_EQ(out.At(10, 0), 0xffff0000u);

    Canvas faded(11, 1, 0xff0000ffu);
    // An overall alpha of 128 on an opaque pixel must give the same mix as a half transparent
    // pixel drawn at 255.
    BlendCopy({source.data(), 11, 1, 44}, 0, 0, 128, faded.Target(), {0, 0, 11, 1});
    EXPECT_EQ(faded.At(0, 0), 0xff80007fu);
    EXPECT_EQ(faded.At(10, 0), 0xff80007fu);
}

TEST(BlendCopy, StaysInsideTheClipAndTheTarget) {
    std::vector<uint32_t> source(16, kRed);
    Canvas out(6, 6, kBlue);
    // The picture would cover columns -2 to 1 and rows 3 to 6. The target cuts off the negative
    // columns and the clip ends after row 4, which leaves columns 0 and 1 of rows 3 and 4.
    BlendCopy({source.data(), 4, 4, 16}, -2, 3, 255, out.Target(), {0, 0, 6, 5});
    EXPECT_EQ(out.At(0, 3), kRed);
    EXPECT_EQ(out.At(1, 4), kRed);
    EXPECT_EQ(out.At(2, 3), kBlue);
    EXPECT_EQ(out.At(0, 5), kBlue) << "below the clip";
}

TEST(BlendScaled, DrawsWhatBakePixelsWouldOverAClearCanvas) {
    // Neither 5 nor 3 is a whole multiple of 2, so source pixels repeat unevenly and a difference
    // in sampling between the two paths would show.
    BakeParams p = Params(5, 3);
    p.flipX = true;
    p.tintG = 100;
    Canvas baked(5, 3, 0);
    BakePixels(Picture().View(), p, baked.Target());
    Canvas drawn(7, 5, 0xff000000u);
    BlendScaled(Picture().View(), p, 1, 1, 255, drawn.Target(), {0, 0, 7, 5});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(drawn.At(x + 1, y + 1), baked.At(x, y)) << x << "," << y;
    }
    EXPECT_EQ(drawn.At(0, 0), 0xff000000u);
}

// The whole-factor paths must give what the general bake gives, on either side of clipping.
TEST(BlendMagnified, DoubledAndTripledDrawWhatBakePixelsWould) {
    for (const uint8_t alpha : {uint8_t{255}, uint8_t{100}}) {
        for (const int factor : {2, 3, 4}) {
            Picture picture;
            picture.pixels[1] = 0x00ffffffu;  // a clear pixel
            picture.pixels[2] = 0x80ff0000u;  // a half one
            BakeParams p = Params(2 * factor, 2 * factor);
            p.tintB = 64;
            Canvas baked(2 * factor, 2 * factor, 0);
            BakePixels(picture.View(), p, baked.Target());
            Canvas expected(2 * factor + 2, 2 * factor + 2, 0xff204060u);
            // The reference is built in two stages: the bake applies scale and tint, then a plain
            // copy applies the overall alpha. The direct paths must reach identical pixels in one
            // go, rounding included.
            BlendCopy({baked.pixels.data(), 2 * factor, 2 * factor, 8 * factor}, 1, 1, alpha,
                      expected.Target(), {0, 0, 2 * factor + 2, 2 * factor + 1});
            Canvas drawn(2 * factor + 2, 2 * factor + 2, 0xff204060u);
            const RectI clip{0, 0, 2 * factor + 2, 2 * factor + 1};
            // Doubling has an entry point of its own and takes no factor; larger factors are
            // passed in.
            if (factor == 2) {
                BlendDoubled(picture.View(), p, 1, 1, alpha, drawn.Target(), clip);
            } else {
                BlendMagnified(picture.View(), p, factor, 1, 1, alpha, drawn.Target(), clip);
            }
            EXPECT_EQ(drawn.pixels, expected.pixels) << "times " << factor << ", alpha " << int(alpha);
        }
    }
}

// A picture wide enough for whole groups of pixels, doubled from an odd column, against the general
// bake under clips that start and end between the two output rows of a source row: the rows of a
// pair are made together, and a row whose twin is clipped off is made alone.
TEST(BlendDoubled, WideRowsDrawWhatBakePixelsWouldUnderEveryClip) {
    constexpr int kW = 13;
    constexpr int kH = 4;
    std::vector<uint32_t> art(kW * kH);
    for (size_t i = 0; i < art.size(); ++i) {
        // Mixes clear, half and opaque pixels in short runs, so that a group of neighbours seldom
        // shares one alpha. Multiples of five are clear even when they also divide by three, as 15
        // does.
        const uint32_t alpha = i % 5 == 0 ? 0u : (i % 3 == 0 ? 0x80u : 0xffu);
        // The multiplication scatters the colours while keeping them the same from run to run.
        art[i] = (alpha << 24) | static_cast<uint32_t>(i * 2654435761u & 0xffffffu);
    }
    // Columns 2 to 9 become opaque but keep their colours, giving a long run that a path for solid
    // groups could take.
    for (size_t i = 0; i < 8; ++i) art[kW + 2 + i] |= 0xff000000u;  // a solid run on the second row
    const PixelView view{art.data(), kW, kH, kW * 4};
    BakeParams p;
    p.source = {0, 0, kW, kH};
    p.width = 2 * kW;
    p.height = 2 * kH;
    p.tintG = 90;
    Canvas baked(2 * kW, 2 * kH, 0);
    BakePixels(view, p, baked.Target());
    const PixelView bakedView{baked.pixels.data(), 2 * kW, 2 * kH, 8 * kW};
    // Drawn at (1, 1), source row r fills output rows 1 + 2r and 2 + 2r. The second clip keeps
    // rows 2 and 3, one from each of two pairs; the last keeps row 8, the lower half of the final
    // pair. The third starts at column 4, the second copy of source column 1. Widths of 40 go past
    // the canvas, so its own edge has to limit the drawing.
    const RectI clips[] = {{0, 0, 40, 20}, {0, 2, 40, 2}, {4, 3, 9, 4}, {0, 8, 40, 1}};
    for (const uint8_t alpha : {uint8_t{255}, uint8_t{140}}) {
        for (const RectI& clip : clips) {
            Canvas expected(2 * kW + 3, 2 * kH + 2, 0xff204060u);
            BlendCopy(bakedView, 1, 1, alpha, expected.Target(), clip);
            Canvas drawn(2 * kW + 3, 2 * kH + 2, 0xff204060u);
            BlendDoubled(view, p, 1, 1, alpha, drawn.Target(), clip);
            EXPECT_EQ(drawn.pixels, expected.pixels) << "alpha " << int(alpha) << ", clip " << clip.x << ","
                                                     << clip.y << " " << clip.w << "x" << clip.h;
        }
    }
}

TEST(BlendTurned, AnUnturnedPictureLandsOnItsOwnPixels) {
    Canvas out(6, 6, 0xff000000u);
    // The position is the picture's centre here, not its top left corner as in the blends above: 4
    // x 4 around (3, 3) covers 1 to 4 both ways. The checks at (0, 0) and (5, 5) catch a shift or
    // an edge that spills over by one pixel.
    BlendTurned(Picture().View(), Params(4, 4), 3, 3, 255, out.Target(), {0, 0, 6, 6});
    EXPECT_EQ(out.At(1, 1), kRed);
    EXPECT_EQ(out.At(4, 1), kGreen);
    EXPECT_EQ(out.At(1, 4), kBlue);
    EXPECT_EQ(out.At(4, 4), kWhite);
    EXPECT_EQ(out.At(0, 0), 0xff000000u);
    EXPECT_EQ(out.At(5, 5), 0xff000000u);
}

}  // namespace
}  // namespace engine

/*
 * Checks how a fixed 1080x1920 design area is fitted into a drawable of any size, and how points
 * travel between window, drawable and design coordinates. ComputeLetterbox yields the scale and
 * the placed rectangle, which DesignToDrawable applies. WindowToDesign goes the other way, first
 * from window units to drawable pixels, then through the box. Both directions must agree on the
 * rounded offsets, or a click would miss what is drawn under it.
 */
#include "engine/letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr int kW = 1080;
constexpr int kH = 1920;

struct BoxCase {
    const char* name;
    int drawableW, drawableH;
    float scale;
    int offsetX, offsetY, width, height;
};

// The smaller of the two axis ratios wins. For 1920x1080 that is 1080/1920 = 0.5625, so the width
// is 607.5, rounded to 608, and the remaining 1312 pixels split into bars of 656. The square case
// leaves 437 pixels, so the left bar gets 218 and the right one 219.
TEST(Letterbox, FitsTheDesignAreaKeepingItsAspect) {
    const BoxCase cases[] = {
        {"exact", 1080, 1920, 1.0f, 0, 0, 1080, 1920},
        {"half size window", 540, 960, 0.5f, 0, 0, 540, 960},
        {"high-DPI double", 2160, 3840, 2.0f, 0, 0, 2160, 3840},
        {"landscape desktop: bars left and right", 1920, 1080, 0.5625f, 656, 0, 608, 1080},
        {"tall phone: bars top and bottom", 1080, 2400, 1.0f, 0, 240, 1080, 1920},
        {"square", 1000, 1000, 1000.0f / 1920.0f, 218, 0, 563, 1000},
        {"odd width leftover pixel goes right", 541, 960, 0.5f, 0, 0, 540, 960},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox box = ComputeLetterbox(c.drawableW, c.drawableH, kW, kH);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_EQ(box.offsetX, c.offsetX);
        EXPECT_EQ(box.offsetY, c.offsetY);
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
        // Width and height can round up, so the box must still end inside the drawable.
        EXPECT_LE(box.offsetX + box.width, c.drawableW);
        EXPECT_LE(box.offsetY + box.height, c.drawableH);
    }
}

// A zero or negative size on either side gives scale 0, which callers must not divide by.
TEST(Letterbox, DegenerateSizesGiveZeroScale) {
    for (const auto& [dw, dh] : {std::pair{0, 0}, std::pair{0, 960}, std::pair{540, -1}}) {
        EXPECT_EQ(ComputeLetterbox(dw, dh, kW, kH).scale, 0.0f);
    }
    EXPECT_EQ(ComputeLetterbox(540, 960, 0, kH).scale, 0.0f);
}

// Window size and drawable size are separate because a high-DPI drawable has more pixels than the
// window has units.
struct PointCase {
    const char* name;
    int windowW, windowH, drawableW, drawableH;
    Vec2 window;
    Vec2 design;
};

// Points over the bars are not clamped and land outside the design area. Window point (100, 270)
// doubles to drawable (200, 540), then x becomes (200 - 656) / 0.5625, about -810.7, and y becomes
// 540 / 0.5625 = 960.
TEST(Letterbox, WindowPointsMapToDesignPoints) {
    const PointCase cases[] = {
        {"plain window, centre", 540, 960, 540, 960, {270, 480}, {540, 960}},
        {"plain window, bottom-right", 540, 960, 540, 960, {540, 960}, {1080, 1920}},
        {"high-DPI: drawable twice the window", 540, 960, 1080, 1920, {270, 480}, {540, 960}},
        {"high-DPI: origin", 540, 960, 1080, 1920, {0, 0}, {0, 0}},
        // Drawable 1920x1080 puts design x = 0 at drawable x = 656, i.e. window x = 328.
        {"high-DPI landscape: left edge of the design area", 960, 540, 1920, 1080, {328, 0}, {0, 0}},
        {"high-DPI landscape: point over the left bar",
         960,
         540,
         1920,
         1080,
         {100, 270},
         {-456.0f / 0.5625f, 960}},
        // Drawable 1080x2400 puts design y = 0 at y = 240.
        {"tall window: point over the top bar", 1080, 2400, 1080, 2400, {540, 120}, {540, -120}},
        {"tall window: bottom of the design area", 1080, 2400, 1080, 2400, {0, 2160}, {0, 1920}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 p = WindowToDesign(c.window, c.windowW, c.windowH, c.drawableW, c.drawableH, kW, kH);
        EXPECT_NEAR(p.x, c.design.x, 0.01f);
        EXPECT_NEAR(p.y, c.design.y, 0.01f);
    }
}

TEST(Letterbox, WindowToDesignUndoesDesignToDrawable) {
    // Every size is even, so halving it below gives an exact 2x window. Some sizes, such as
    // 3000x2000, leave an odd number of pixels for the bars, which brings the rounded offset into
    // the round trip.
    const std::pair<int, int> drawables[] = {
        {1080, 1920}, {1920, 1080}, {1000, 1000}, {778, 1334}, {3000, 2000}};
    const Vec2 points[] = {{0, 0}, {1080, 1920}, {123.5f, 1700.25f}, {540, 960}};
    for (const auto& [dw, dh] : drawables) {
        const Letterbox box = ComputeLetterbox(dw, dh, kW, kH);
        for (const Vec2 design : points) {
            SCOPED_TRACE(::testing::Message() << dw << "x" << dh << " at " << design.x << "," << design.y);
            const Vec2 drawable = DesignToDrawable(box, design);
            // Passing the drawable size as the window size makes the first conversion an identity,
            // so only the letterbox is undone.
            const Vec2 plain = WindowToDesign(drawable, dw, dh, dw, dh, kW, kH);
            EXPECT_NEAR(plain.x, design.x, 0.01f);
            EXPECT_NEAR(plain.y, design.y, 0.01f);
            // The same drawable behind a window of half its size, as on a 2x display.
            const Vec2 hiDpi = WindowToDesign(drawable * 0.5f, dw / 2, dh / 2, dw, dh, kW, kH);
            EXPECT_NEAR(hiDpi.x, design.x, 0.01f);
            EXPECT_NEAR(hiDpi.y, design.y, 0.01f);
        }
    }
}

// With no window and no scale to divide by, the result must be exactly the origin, not NaN or
// infinity.
TEST(Letterbox, DegenerateWindowMapsToOrigin) {
    const Vec2 p = WindowToDesign({10, 10}, 0, 0, 0, 0, kW, kH);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
}

}  // namespace
}  // namespace engine

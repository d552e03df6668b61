#include "engine/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace engine {
namespace {

constexpr int kDesignW = 1080;
constexpr int kDesignH = 1920;

struct FitCase {
    const char* name;
    WindowRect usable;
    WindowRect expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class FitWindowTest : public testing::TestWithParam<FitCase> {};

// The largest 9:16 window with a margin all round, centred in the usable area.
TEST_P(FitWindowTest, IsTheLargestDesignShapedWindowThatFits) {
    const FitCase& c = GetParam();
    const WindowRect fit = FitWindow(c.usable, kDesignW, kDesignH);
    EXPECT_EQ(fit, c.expected) << fit.x << "," << fit.y << " " << fit.w << "x" << fit.h;
    EXPECT_EQ(fit.w * kDesignH, fit.h * kDesignW) << "keeps the design's shape";
    EXPECT_GE(fit.x, c.usable.x + 16);
    EXPECT_GE(fit.y, c.usable.y + 16);
    EXPECT_LE(fit.x + fit.w, c.usable.x + c.usable.w - 16);
    EXPECT_LE(fit.y + fit.h, c.usable.y + c.usable.h - 16);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FitWindowTest,
    testing::Values(FitCase{"Laptop1366x768", {0, 0, 1366, 768}, {485, 32, 396, 704}},
                    FitCase{"Laptop1366x768WithPanel", {0, 32, 1366, 736}, {494, 64, 378, 672}},
                    FitCase{"Desktop1920x1080", {0, 0, 1920, 1080}, {681, 44, 558, 992}},
                    FitCase{"Portrait1080x1920", {0, 0, 1080, 1920}, {45, 80, 990, 1760}},
                    FitCase{"Old800x600", {0, 0, 800, 600}, {247, 28, 306, 544}},
                    FitCase{"SecondDisplayRightOfTheFirst", {1920, 0, 1366, 768}, {2405, 32, 396, 704}}),
    [](const testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

TEST(PlaceWindow, AStoredPlaceIsKeptWhileItFitsADisplay) {
    const std::vector<WindowRect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
    const WindowRect onSecond{2000, 40, 400, 700};
    EXPECT_EQ(PlaceWindow(onSecond, displays, kDesignW, kDesignH), onSecond);
    const WindowRect fitted = FitWindow(displays[0], kDesignW, kDesignH);
    // Nothing stored, a display that is gone, a title bar off screen, a window too large or too small,
    // a place whose right edge lies beyond the int range (a garbled preferences file).
    for (const WindowRect& stored :
         {WindowRect{}, WindowRect{4000, 40, 400, 700}, WindowRect{100, -300, 400, 700},
          WindowRect{0, 0, 1200, 2000}, WindowRect{10, 10, 40, 60}, WindowRect{2147483600, 0, 500, 900}}) {
        EXPECT_EQ(PlaceWindow(stored, displays, kDesignW, kDesignH), fitted)
            << stored.x << "," << stored.y << " " << stored.w << "x" << stored.h;
    }
}

}  // namespace
}  // namespace engine

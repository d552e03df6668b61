/*
 * Writes small menu.json files and loads them through LoadMainSceneContent to check how numbers
 * out of range are handled. The rows at the end feed one test body, which sets known defaults,
 * loads the file and compares both the returned problems and the content. A bad row holds a single
 * key, so exactly one problem is expected and the other field must stay untouched.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu/main_scene.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

// A number of menu.json out of its range is named with the file and its key and leaves the
// default in place; one in range is taken.
struct MenuNumberCase {
    const char* name;
    const char* json;
    bool named;
    int creditLineCount;
    float cameraSize;
    friend void PrintTo(const MenuNumberCase& c, std::ostream* os) { *os << c.name; }
};

class MainSceneContentTest : public ::testing::TestWithParam<MenuNumberCase> {};

TEST_P(MainSceneContentTest, NumbersOutOfRangeAreNamedAndKeepTheirDefaults) {
    const MenuNumberCase& c = GetParam();
    test::TempFolder folder;
    const std::string file = folder.File("menu.json");
    test::WriteTextFile(file, c.json);
    MainSceneContent content;
    // These two defaults have to match the 8 and 5 in the failing rows below.
    content.creditLineCount = 8;
    content.cameraOrthographicSize = 5;
    const std::vector<std::string> problems = LoadMainSceneContent(file, content);
    if (c.named) {
        ASSERT_EQ(problems.size(), 1u);
        // rfind from position 0 can match only at the start, so this tests that the message begins
        // with the file path.
        EXPECT_EQ(problems[0].rfind(file + ": ", 0), 0u) << problems[0];
    } else {
        // The streamed problems[0] is evaluated only when the check fails, and then the list isn't
        // empty.
        EXPECT_TRUE(problems.empty()) << problems[0];
    }
    EXPECT_EQ(content.creditLineCount, c.creditLineCount);
    EXPECT_EQ(content.cameraOrthographicSize, c.cameraSize);
}

// 4294967297 is 2^32 + 1 and would turn into a harmless-looking 1 if cut to 32 bits.
// 9223372036854775808 is 2^63, which a float can hold, so that row needs a limit below the float
// range.
INSTANTIATE_TEST_SUITE_P(
    Files, MainSceneContentTest,
    ::testing::Values(MenuNumberCase{"InRange", R"({"creditLineCount": 12, "cameraOrthographicSize": 7.5})",
                                     false, 12, 7.5f},
                      MenuNumberCase{"CountBeyond32Bits", R"({"creditLineCount": 4294967297})", true, 8, 5},
                      MenuNumberCase{"CountNegative", R"({"creditLineCount": -1})", true, 8, 5},
                      MenuNumberCase{"SizeBeyondTheFloatRange", R"({"cameraOrthographicSize": 1e300})", true,
                                     8, 5},
                      MenuNumberCase{"SizeFarBeyondAnyView",
                                     R"({"cameraOrthographicSize": 9223372036854775808})", true, 8, 5},
                      MenuNumberCase{"SizeZero", R"({"cameraOrthographicSize": 0})", true, 8, 5}),
    [](const ::testing::TestParamInfo<MenuNumberCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vf

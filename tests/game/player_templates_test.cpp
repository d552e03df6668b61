#include "game/player_templates.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/template_registry.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

// A skins file with values of the wrong kind: each is named with the file and where it stands,
// keeps its default, and the rows beside it are registered.
struct OddSkinsCase {
    const char* name;
    const char* extra;  // top-level members before "skins"
    const char* flag;   // the second row's "useDamagedAnimation"
    const char* named;  // where the problem is said to stand
    friend void PrintTo(const OddSkinsCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerTemplatesTest : public ::testing::TestWithParam<OddSkinsCase> {};

TEST_P(PlayerTemplatesTest, AValueOfTheWrongKindIsNamedAndTheRowsAreKept) {
    const OddSkinsCase& c = GetParam();
    test::TempFolder folder;
    const std::string file = folder.File("player_skins.json");
    test::WriteTextFile(file, std::string("{") + c.extra + R"("skins": [
        {"path": "Characters/A/", "sprite": "a"},
        {"path": "Characters/B/", "sprite": "b", "useDamagedAnimation": )" +
                                  c.flag + "}]}");
    engine::TemplateRegistry registry;
    std::vector<std::string> problems;
    ASSERT_NO_THROW(problems = RegisterPlayerTemplates(registry, file));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(file + ": " + c.named), std::string::npos) << problems[0];
    EXPECT_TRUE(registry.Has("Characters/A/Player"));
    EXPECT_TRUE(registry.Has("Characters/B/Player"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayerTemplatesTest,
    ::testing::Values(
        OddSkinsCase{"FlagAsText", "", R"("yes")", "row 2: \"useDamagedAnimation\""},
        OddSkinsCase{"FlagAsNumber", "", "1.5", "row 2"},
        OddSkinsCase{"AnimationNotAnObject", R"("animation": 12,)", "true", "top level: \"animation\""},
        OddSkinsCase{"FrameRateNegative", R"("animation": {"hangFps": -1e12},)", "true",
                     "animation: \"hangFps\""},
        OddSkinsCase{"SoundsNotAnObject", R"("sounds": true,)", "false", "top level: \"sounds\""},
        OddSkinsCase{"SoundNotAText", R"("sounds": {"damaged": {}},)", "false", "sounds: \"damaged\""},
        OddSkinsCase{"SortingOrderNotANumber", R"("sortingOrder": {},)", "false",
                     "top level: \"sortingOrder\""}),
    [](const ::testing::TestParamInfo<OddSkinsCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vf

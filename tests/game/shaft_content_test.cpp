/*
 * Checks how trap patterns, the difficulty table and background layers are read from JSON. The
 * shipped files must load without errors and place all their pieces, while fixture files and
 * inline texts with mistakes must give errors that name the file and the entry. A bad entry is
 * dropped and its valid neighbours stay. Where nothing usable is left, a fallback keeps the shaft
 * playable. The parsers collect errors in a list instead of throwing, so most tests look at both
 * the surviving data and that list.
 */
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "game/game_trap.h"
#include "shaft_fixture.h"
#include "support/case_name.h"

namespace {

// A file that cannot be opened gives an empty text, not a failure at this point.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(VF_TEST_FIXTURES) + "/shaft/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file names are passed twice, to read the text and as the label in errors, so the same name
// finds those errors again in ErrorsOf.
vf::ShaftContent Parse(const char* patterns, const char* difficulty,
                       const char* layers = "shaft_layers_mixed.json") {
    return vf::ParseShaftContent(Fixture(patterns), patterns, Fixture(difficulty), difficulty,
                                 Fixture(layers), layers);
}

// The errors concerning one entry of one file.
std::vector<std::string> ErrorsOf(const vf::ShaftContent& c, const std::string& file,
                                  const std::string& entry) {
    std::vector<std::string> out;
    for (const auto& e : c.errors) {
        if (e.file == file && e.entry == entry) out.push_back(e.message);
    }
    return out;
}

std::vector<std::string> Names(const vf::ShaftContent& c) {
    std::vector<std::string> names;
    for (const auto& p : c.patterns) names.push_back(p.name);
    return names;
}

using ShippedContent = shaft_test::ShaftFixture;

TEST_F(ShippedContent, LoadsWithoutErrorsAndGrowsHarderWithDepth) {
    for (const auto& e : content.errors) ADD_FAILURE() << e.ToString();
    EXPECT_GE(content.patterns.size(), 16u);
    ASSERT_GE(content.difficulty.size(), 5u);
    EXPECT_GT(content.difficulty.back().pos, 1000);
    // Fewer ropes make a deeper row harder: the count may stay level from row to row but not rise,
    // and the last row must have fewer than the first.
    for (size_t i = 1; i < content.difficulty.size(); ++i) {
        EXPECT_LE(content.difficulty[i].lineCount, content.difficulty[i - 1].lineCount) << "row " << i;
    }
    EXPECT_LT(content.difficulty.back().lineCount, content.difficulty.front().lineCount);
    EXPECT_GE(content.background.size(), 2u);
    std::set<std::string> used;
    // A set counts a pattern used in several rows once, so its size can be compared with the
    // number of patterns.
    for (const auto& row : content.difficulty) used.insert(row.patterns.begin(), row.patterns.end());
    EXPECT_EQ(used.size(), content.patterns.size()) << "every pattern appears in some row";
}

TEST_F(ShippedContent, EveryPatternTemplatePlacesAllItsPieces) {
    // Spawn takes its pieces from the pools of a run, so without one the slots below would be
    // null.
    MakeRun();
    const auto table = vf::DifficultyTable(engine.templates(), content);
    ASSERT_EQ(table.size(), content.difficulty.size());
    const auto patterns = vf::AttractModePatterns(engine.templates(), content);
    ASSERT_EQ(patterns.size(), content.patterns.size());
    for (size_t i = 0; i < patterns.size(); ++i) {
        auto* trap = engine.Instantiate(patterns[i])->GetComponent<vf::GameTrap>();
        trap->Spawn(-450);
        const auto& entry = content.patterns[i];
        // Spawn makes one slot per listed piece, so the size must be the sum of the four lists;
        // the loop after it shows that no slot was left empty.
        ASSERT_EQ(trap->m_SpawnedTrapPiece->size(),
                  entry.rails.size() + entry.spears.size() + entry.blades.size() + entry.launchers.size());
        for (auto* piece : *trap->m_SpawnedTrapPiece) EXPECT_TRUE(piece && piece->activeSelf()) << entry.name;
        EXPECT_FLOAT_EQ(trap->GetBotPosition(), -450 - entry.height);
        // Gives the pieces back, so the next pattern finds the pools as full as this one did.
        trap->Destroy();
    }
}

struct PatternErrorCase {
    const char* entry;
    const char* says;
};

// Lets GoogleTest show a case by its entry in its output instead of by raw bytes.
void PrintTo(const PatternErrorCase& c, std::ostream* os) {
    *os << c.entry;
}

// Cases named by the entry they concern ("pattern 'Typo'" -> PatternTypo).
struct EntryName {
    // A template, so that both the pattern and the row cases can use it; it needs nothing but a
    // member called entry.
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return vf::test::CaseNameFrom(param.param.entry);
    }
};

class PatternErrors : public ::testing::TestWithParam<PatternErrorCase> {};

TEST_P(PatternErrors, NameTheFileAndThePatternAndSkipIt) {
    // Each case parses the whole file with all its mistakes but looks at one entry, so it also
    // shows that one bad pattern does not hide the errors of another.
    const vf::ShaftContent c = Parse("patterns_mixed.json", "difficulty_mixed.json");
    const auto errors = ErrorsOf(c, "patterns_mixed.json", GetParam().entry);
    // Exactly one error per pattern: a skipped pattern must not be reported again for the same
    // mistake.
    ASSERT_EQ(errors.size(), 1u) << GetParam().entry;
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("skipped"), std::string::npos) << errors[0];
}

// Several cases sit right on a limit: -501 is one unit below a band ending at -500, and a spear
// length of 75 fails because it has to be greater than 75. The 'Good' case is a repeated name,
// where the earlier pattern is kept. A pattern without a name is identified by its position.
INSTANTIATE_TEST_SUITE_P(
    Fixture, PatternErrors,
    ::testing::Values(PatternErrorCase{"pattern 'BelowBand'",
                                       "blades[0]: y -501 lies outside the band 0 to -500"},
                      PatternErrorCase{"pattern 'AboveBand'", "launchers[0]: y 20 lies outside the band"},
                      PatternErrorCase{"pattern 'OutsideShaft'", "x 541 lies outside the shaft"},
                      PatternErrorCase{"pattern 'FlatRail'", "rails[0]: the rail has no length"},
                      PatternErrorCase{"pattern 'NoHeight'", "height must be positive"},
                      PatternErrorCase{"pattern 'Typo'", "unknown field 'spaers'"},
                      PatternErrorCase{"pattern 'BadDirection'", "direction must be 1 or -1"},
                      PatternErrorCase{"pattern 'ShortSpear'", "length 75 must be above 75"},
                      PatternErrorCase{"pattern 'Good'", "used by an earlier pattern"},
                      PatternErrorCase{"pattern #10", "missing field 'name'"}),
    EntryName{});

TEST(ShaftContentFiles, KeepOnlyTheValidPatternsWithTheirValues) {
    const vf::ShaftContent c = Parse("patterns_mixed.json", "difficulty_mixed.json");
    // The second 'Good' was refused as a duplicate, so one entry remains, and the values below
    // belong to the first.
    ASSERT_EQ(Names(c), (std::vector<std::string>{"Good"}));
    const vf::TrapPatternData& good = c.patterns[0];
    EXPECT_FLOAT_EQ(good.height, 600);
    ASSERT_EQ(good.spears.size(), 1u);
    EXPECT_FLOAT_EQ(good.spears[0].delay, 0.5f);
    ASSERT_EQ(good.rails.size(), 1u);
    EXPECT_EQ(good.rails[0].direction, -1);
    EXPECT_EQ(good.launchers[0].direction, -1);
    EXPECT_FLOAT_EQ(good.launchers[0].delay, 0);
}

struct RowErrorCase {
    const char* entry;
    const char* says;
};

void PrintTo(const RowErrorCase& c, std::ostream* os) {
    *os << c.entry;
}

class RowErrors : public ::testing::TestWithParam<RowErrorCase> {};

TEST_P(RowErrors, NameTheFileAndTheRow) {
    const vf::ShaftContent c = Parse("patterns_mixed.json", "difficulty_mixed.json");
    const auto errors = ErrorsOf(c, "difficulty_mixed.json", GetParam().entry);
    // A row can have more than one error, so a match anywhere in its list is enough, unlike the
    // single error expected for a pattern. The lambda needs no capture because GetParam is static.
    const bool found = std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find(GetParam().says) != std::string::npos;
    });
    EXPECT_TRUE(found) << GetParam().entry << ": " << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(Fixture, RowErrors,
                         ::testing::Values(RowErrorCase{"row 0",
                                                        "no valid pattern named 'Missing'; left out"},
                                           RowErrorCase{"row 1", "no valid pattern; the row is dropped"},
                                           RowErrorCase{"row 3", "lineCount must not be negative"},
                                           RowErrorCase{"row 4", "unknown field 'extra'"}),
                         EntryName{});

TEST(ShaftContentFiles, RowsOutOfOrderAreDroppedAndTheRestKept) {
    const vf::ShaftContent c = Parse("patterns_mixed.json", "difficulty_mixed.json");
    // Row 1 is dropped (no pattern), so row 2 at pos 50 still follows row 0 and is kept.
    std::vector<float> pos;
    for (const auto& row : c.difficulty) pos.push_back(row.pos);
    EXPECT_EQ(pos, (std::vector<float>{0, 50, 1200}));
    EXPECT_EQ(c.difficulty[2].lineCount, 1);
    // Row 0 also named 'Missing'. Only that name is removed; the row stays because one valid
    // pattern is left.
    EXPECT_EQ(c.difficulty[0].patterns, (std::vector<std::string>{"Good"}));
}

TEST(ShaftContentFiles, ATableWithoutItsFirstRowStartsWithABuiltInEmptyPattern) {
    const vf::ShaftContent c = Parse("patterns_mixed.json", "difficulty_no_first_row.json");
    ASSERT_EQ(c.difficulty.size(), 2u);
    EXPECT_EQ(c.difficulty[0].patterns, (std::vector<std::string>{vf::kBuiltInEmptyPattern}));
    EXPECT_EQ(c.difficulty[1].patterns, (std::vector<std::string>{"Good"}));
    EXPECT_FALSE(ErrorsOf(c, "difficulty_no_first_row.json", "row 0").empty());
    // The built-in pattern is added after those from the file, so it is the last one.
    const auto& empty = c.patterns.back();
    EXPECT_EQ(empty.name, vf::kBuiltInEmptyPattern);
    // The height must be positive even without traps, since a placed pattern moves the next
    // position down by its height.
    EXPECT_GT(empty.height, 0);
    EXPECT_TRUE(empty.spears.empty() && empty.rails.empty() && empty.blades.empty() &&
                empty.launchers.empty());
}

TEST(ShaftContentFiles, APatternNamedLikeTheBuiltInOneKeepsItsTrapsAndTheFirstRowStaysEmpty) {
    // The file already uses two names of the built-in kind, so the pattern made for the first row
    // has to get a name that clashes with neither.
    const std::string patterns = R"({"patterns": [
        {"name": "BuiltInEmpty", "height": 400, "blades": [{"x": 0, "y": -200}]},
        {"name": "BuiltInEmpty2", "height": 300},
        {"name": "Good", "height": 500}]})";
    const std::string difficulty = R"({"rows": [{"pos": 0, "lineCount": 4, "patterns": ["Missing"]},
        {"pos": 100, "lineCount": 3, "patterns": ["BuiltInEmpty", "Good"]}]})";
    const vf::ShaftContent c = vf::ParseShaftContent(patterns, "p.json", difficulty, "d.json",
                                                     Fixture("shaft_layers_mixed.json"), "s.json");
    const std::vector<std::string> names = Names(c);
    // Duplicates would collapse in the set and make it smaller than the list.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "names stay unique";
    ASSERT_EQ(c.difficulty.size(), 2u);
    ASSERT_EQ(c.difficulty[0].patterns.size(), 1u);
    // The first row's pattern is looked up by the name the row holds, because the test does not
    // fix which free name is chosen.
    const auto first = std::find_if(c.patterns.begin(), c.patterns.end(), [&](const vf::TrapPatternData& p) {
        return p.name == c.difficulty[0].patterns[0];
    });
    ASSERT_NE(first, c.patterns.end());
    EXPECT_TRUE(first->blades.empty() && first->spears.empty() && first->rails.empty() &&
                first->launchers.empty());
    EXPECT_EQ(c.patterns.front().blades.size(), 1u) << "the file's pattern keeps its blade";
    EXPECT_EQ(c.difficulty[1].patterns, (std::vector<std::string>{"BuiltInEmpty", "Good"}));
}

TEST(ShaftContentFiles, MissingOrDamagedFilesGiveErrorsAndAPlayableFallback) {
    const vf::ShaftContent missing =
        vf::LoadShaftContent(std::string(VF_TEST_FIXTURES) + "/shaft/no_such_dir");
    EXPECT_FALSE(missing.errors.empty());
    // Even with no file at all there is one difficulty row and one background layer, so a run has
    // something to show and place.
    ASSERT_EQ(missing.difficulty.size(), 1u);
    ASSERT_EQ(missing.background.size(), 1u);
    const vf::ShaftContent damaged =
        vf::ParseShaftContent("{\"patterns\": [", "p.json", "[]", "d.json", "7", "s.json");
    EXPECT_FALSE(ErrorsOf(damaged, "p.json", "file").empty());
    EXPECT_FALSE(ErrorsOf(damaged, "d.json", "file").empty());
    EXPECT_EQ(damaged.difficulty.size(), 1u);
}

TEST(ShaftContentFiles, BackgroundLayersWithProblemsAreDroppedAndNamed) {
    const vf::ShaftContent c = Parse("patterns_mixed.json", "difficulty_mixed.json");
    ASSERT_EQ(c.background.size(), 1u);
    EXPECT_EQ(c.background[0].name, "Far");
    ASSERT_EQ(c.background[0].colors.size(), 2u);
    EXPECT_EQ(c.background[0].colors[0], (engine::Color{1, 0, 0, 1}));
    // Colour channels are read as bytes and scaled to 0..1, so 128 becomes 128 / 255, about 0.502;
    // this alpha is compared with a small tolerance.
    EXPECT_NEAR(c.background[0].colors[1].a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(ErrorsOf(c, "shaft_layers_mixed.json", "layer 'BadColour'").size(), 1u);
    EXPECT_EQ(ErrorsOf(c, "shaft_layers_mixed.json", "layer 'NoTile'").size(), 1u);
}

}  // namespace

namespace {

// Numbers a JSON text can hold but the shaft cannot: too large for a float (read as infinity) or
// for an int (wrapped to a small value). Each is a load error naming the file and the pattern.
struct OutOfRangeCase {
    const char* name;
    const char* pattern;
    const char* says;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* os) {
    *os << c.name;
}

class NumbersOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(NumbersOutOfRange, AreErrorsNamingTheFileAndThePattern) {
    // The bad pattern comes first, so finding "Fine" in the result proves that reading went on
    // after the error.
    const std::string text =
        std::string(R"({"patterns": [)") + GetParam().pattern + R"(, {"name": "Fine", "height": 600}]})";
    std::vector<vf::ContentError> errors;
    const auto patterns = vf::ParseTrapPatterns(text, "p.json", errors);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0].name, "Fine");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "p.json");
    EXPECT_EQ(errors[0].entry, "pattern 'Bad'");
    EXPECT_NE(errors[0].message.find(GetParam().says), std::string::npos) << errors[0].ToString();
}

// The largest float is about 3.4e38, so 1e39 becomes infinity, which would pass a plain test for a
// positive height. 4294967297 is 2^32 + 1 and would wrap to 1 in a 32-bit int, a valid direction,
// so the range has to be checked before narrowing. Apart from that one number the patterns are
// valid, so no other error can interfere.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumbersOutOfRange,
    ::testing::Values(
        OutOfRangeCase{"InfiniteHeight", R"({"name": "Bad", "height": 1e39})", "'height' is"},
        OutOfRangeCase{"InfiniteDelay",
                       R"({"name": "Bad", "height": 600,
                           "spears": [{"x": 0, "y": -300, "length": 200, "direction": 1, "delay": 1e39}]})",
                       "'delay' is"},
        OutOfRangeCase{
            "DirectionOf2To32Plus1",
            R"({"name": "Bad", "height": 600, "launchers": [{"y": -300, "direction": 4294967297}]})",
            "'direction' is 4294967297"}),
    vf::test::CaseName{});

TEST(DifficultyTable, TheFirstRowsPosIsNotReadAndLineCountZeroIsAllowed) {
    std::vector<vf::ContentError> errors;
    const auto patterns =
        vf::ParseTrapPatterns(R"({"patterns": [{"name": "Good", "height": 600}]})", "p.json", errors);
    // Had 35 been used, the second row at 20 would be out of order and dropped, leaving one row
    // instead of two.
    const auto rows = vf::ParseDifficultyTable(R"({"rows": [
        {"pos": 35, "lineCount": 0, "patterns": ["Good"]},
        {"pos": 20, "lineCount": 2, "patterns": ["Good"]},
        {"lineCount": 1, "patterns": ["Good"]}]})",
                                               "d.json", patterns, errors);
    ASSERT_EQ(rows.size(), 2u) << ::testing::PrintToString(errors.size());
    EXPECT_EQ(rows[0].pos, 0) << "the first row applies from meter 0";
    EXPECT_EQ(rows[0].lineCount, 0);
    EXPECT_EQ(rows[1].pos, 20) << "ordered against 0, not against the unread 35";
    // Both parsers append to the same list, so a count of one also shows that the pattern text
    // gave no error. Rows are counted from 0, which makes the third one "row 2".
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].entry, "row 2");
    EXPECT_NE(errors[0].message.find("missing field 'pos'"), std::string::npos) << errors[0].ToString();
}

}  // namespace

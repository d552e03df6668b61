/*
 * Covers the translation table in two parts: the loader and lookups on small inputs, then the
 * table file that ships with the game. LoadFile and Parse return a table together with a list of
 * errors, and a bad row adds an error without ending the load, so most tests look at both. Lookups
 * go from a key to a struct of three texts, and from there to one text by language number. The
 * tests of the shipped file first require an empty error list, because a dropped row would
 * otherwise go unnoticed by the loops over the loaded keys.
 */
#include "data/translation_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/text_style.h"
#include "engine/ui/ttf_text_rasteriser.h"

namespace vf {
namespace {

const std::string kFixtures = VF_TEST_FIXTURES;
const std::string kShippedTable = VF_SOURCE_ASSETS "/data/translations.tsv";

std::string JoinErrors(const std::vector<TranslationLoadError>& errors) {
    std::string text;
    for (const TranslationLoadError& error : errors) text += error.ToString() + "\n";
    return text;
}

// A file that cannot be opened gives an empty list and no error, so the caller has to check that
// the list is not empty.
std::vector<std::string> ReadKeyList(const std::string& path) {
    std::vector<std::string> keys;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The carriage return goes first, so that a blank line with a CRLF ending counts as empty
        // below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        keys.push_back(line);
    }
    return keys;
}

TEST(RemoveQuotes, StripsOnePairOnlyAroundTextsLongerThanTwo) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // Both ends must be quotes and the text longer than two characters. Four quotes therefore
    // become two, and these two would stay as they are, so removing quotes cannot produce an empty
    // text.
    const std::vector<Case> cases = {
        {R"("")", R"("")"},  // two quotes: unchanged
        {R"("a")", "a"},     // three characters: the letter
        {R"(")", R"(")"},       {"", ""},
        {"abc", "abc"},         {R"("abc)", R"("abc)"},  // only a leading quote
        {R"(abc")", R"(abc")"},                          // only a trailing quote
        {R"("a"b")", R"(a"b)"},                          // inner quotes stay
        {R"("""")", R"("")"},                            // one pair removed, not all
        {R"(" ")", " "},        {"\"가나\"", "가나"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemoveQuotes(c.input), c.expected) << "input: " << c.input;
    }
}

TEST(TranslationTable, ParsesRowsEscapesQuotesAndLineEndings) {
    const auto result = TranslationTable::LoadFile(kFixtures + "/translations_good.tsv");
    EXPECT_TRUE(result.errors.empty()) << JoinErrors(result.errors);
    const TranslationTable& table = result.table;

    // Keys() keeps the order of the rows in the file, so the comparison checks the order too.
    EXPECT_EQ(table.Keys(),
              (std::vector<std::string>{"Plain_Text", "Escaped_Text", "Quoted_Key", "Format_Text"}));
    // The CRLF row loses its carriage return; the BOM does not stick to the header.
    EXPECT_EQ(table.GetTranslation("Plain_Text"), TranslationDataStruct("안녕", "こんにちは", "Hello"));
    // The file holds backslash escapes, which the loader turns into a real line feed, tab and
    // backslash; the literals here are the results.
    EXPECT_EQ(table.GetTranslation("Escaped_Text"),
              TranslationDataStruct("첫 줄\n둘째 줄", "タブ\tあり", "back\\slash"));
    // Quoted cells go through RemoveQuotes, the key included.
    EXPECT_EQ(table.GetTranslation("Quoted_Key"), TranslationDataStruct("따옴표", "\"\"", "a\"b"));
    // The placeholder passes through unchanged. The table does not fill it in.
    EXPECT_EQ(table.GetCurrentTranslation("Format_Text", valLanguageEnglish), "{0} m");
}

TEST(TranslationTable, CurrentTranslationFollowsLanguageIdentifier) {
    TranslationTable table;
    ASSERT_TRUE(table.Add("Greeting", TranslationDataStruct("안녕", "こんにちは", "Hello")));
    const TranslationDataStruct data = table.GetTranslation("Greeting");
    struct Case {
        int language;
        std::string expected;
    };
    // Only Korean and Japanese are matched by number. Everything else falls to English, including
    // 0 and -1, so no language number leaves the player without a text.
    const std::vector<Case> cases = {
        {valLanguageKorean, "안녕"},
        {valLanguageJapanese, "こんにちは"},
        {valLanguageEnglish, "Hello"},
        {14, "Hello"},  // French: another system language shows English
        {0, "Hello"},
        {-1, "Hello"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetCurrentTranslation("Greeting", c.language), c.expected)
            << "language " << c.language;
        // The lookup by key and the choice from a struct already fetched must agree, as either can
        // be used to get a text.
        EXPECT_EQ(SelectLanguageText(data, c.language), c.expected) << "language " << c.language;
    }
}

// A key that is not found stands in for its own text, so a gap shows on the screen under its name.
// To tell a gap from a real text, a caller has to ask Contains.
TEST(TranslationTable, MissingKeyGivesTheKeyItselfInEveryLanguage) {
    TranslationTable table;
    ASSERT_TRUE(table.Add("Known", TranslationDataStruct("가", "あ", "a")));
    EXPECT_FALSE(table.Contains("Char_Nobody_Name"));
    EXPECT_EQ(table.GetTranslation("Char_Nobody_Name"),
              TranslationDataStruct("Char_Nobody_Name", "Char_Nobody_Name", "Char_Nobody_Name"));
    for (const int language : {valLanguageKorean, valLanguageJapanese, valLanguageEnglish, 14}) {
        EXPECT_EQ(table.GetCurrentTranslation("Char_Nobody_Name", language), "Char_Nobody_Name");
    }
    // Lookups match whole keys only.
    EXPECT_EQ(table.GetCurrentTranslation("Know", valLanguageEnglish), "Know");
    // By the same rule an empty key gives an empty text.
    EXPECT_EQ(table.GetCurrentTranslation("", valLanguageEnglish), "");
}

TEST(TranslationTable, AddingAKeyTwiceKeepsTheFirst) {
    TranslationTable table;
    EXPECT_TRUE(table.Add("Key", TranslationDataStruct("하나", "いち", "one")));
    // A refused Add returns false and leaves the first texts and the size as they were. The
    // loader's handling of duplicate rows below has the same outcome.
    EXPECT_FALSE(table.Add("Key", TranslationDataStruct("둘", "に", "two")));
    EXPECT_EQ(table.GetCurrentTranslation("Key", valLanguageEnglish), "one");
    EXPECT_EQ(table.size(), 1U);
}

TEST(NextLanguage, CyclesKoreanEnglishJapanese) {
    struct Case {
        int from;
        int to;
    };
    const std::vector<Case> cases = {
        {valLanguageEnglish, valLanguageJapanese},
        {valLanguageKorean, valLanguageEnglish},
        {valLanguageJapanese, valLanguageKorean},
        {14, valLanguageKorean},  // an unsupported system language turns into Korean first
        {0, valLanguageKorean},
    };
    for (const Case& c : cases) EXPECT_EQ(NextLanguage(c.from), c.to) << "from " << c.from;

    // Follows repeated presses from an unsupported language: 14 goes to Korean, then English,
    // Japanese and Korean again. Each result is the input of the next press, so after the first
    // one the cycle has three steps.
    int language = 14;
    std::vector<int> presses;
    for (int i = 0; i < 4; ++i) presses.push_back(language = NextLanguage(language));
    EXPECT_EQ(presses, (std::vector<int>{valLanguageKorean, valLanguageEnglish, valLanguageJapanese,
                                         valLanguageKorean}));
}

TEST(TranslationTable, BadRowsAreReportedWithFileLineAndKeyAndLoadingGoesOn) {
    const std::string path = kFixtures + "/translations_bad.tsv";
    const auto result = TranslationTable::LoadFile(path);

    struct Expected {
        int line;
        std::string key;
        std::string fragment;
    };
    const std::vector<Expected> expected = {
        {3, "Good_First", "duplicate key \"Good_First\" (first on line 2)"},
        {4, "Short_Row", "found 3"},
        {5, "Long_Row", "found 5"},
        {6, "", "empty key"},
        {7, "Bad_Escape", "unknown backslash escape"},
    };
    // Has to stop the test when the counts differ, since the loop indexes the errors by the
    // expected list.
    ASSERT_EQ(result.errors.size(), expected.size()) << JoinErrors(result.errors);
    for (size_t i = 0; i < expected.size(); ++i) {
        const TranslationLoadError& error = result.errors[i];
        EXPECT_EQ(error.file, path);
        EXPECT_EQ(error.line, expected[i].line);
        EXPECT_EQ(error.key, expected[i].key);
        EXPECT_NE(error.message.find(expected[i].fragment), std::string::npos) << error.ToString();
        // The printed form starts with path, line and a colon, as compilers write it, so the
        // search from position 0 tests for a prefix.
        EXPECT_EQ(error.ToString().rfind(path + ":" + std::to_string(expected[i].line) + ": ", 0), 0U)
            << error.ToString();
    }

    const TranslationTable& table = result.table;
    // Rows with a duplicate key, a wrong number of cells or an empty key are left out. A bad
    // escape is reported too, but its row stays, so an error does not by itself mean that a key is
    // missing.
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"Good_First", "Bad_Escape", "After_Errors"}));
    EXPECT_EQ(table.GetCurrentTranslation("Good_First", valLanguageEnglish), "one");
    EXPECT_EQ(table.GetCurrentTranslation("Bad_Escape", valLanguageKorean), "하나\\q");  // kept as written
    EXPECT_FALSE(table.Contains("Short_Row"));
    EXPECT_FALSE(table.Contains("Long_Row"));
}

TEST(TranslationTable, HeaderlessOrBrokenInputIsReportedNotFatal) {
    struct Case {
        std::string name;
        std::string contents;
        size_t errorCount;
        size_t rowCount;
    };
    // Three of these give an error and still keep their row: a first line that is data and not a
    // header, a byte pair where 0x28 cannot follow 0xC3, and a backslash with nothing after it.
    // The last one also has no line end. Empty contents give neither rows nor errors.
    const std::vector<Case> cases = {
        {"no header", "Only_Row\t가\tあ\ta\n", 1, 1},
        {"empty file", "", 0, 0},
        {"bad utf-8", "key\tko\tja\ten\nBroken\t\xC3\x28\tあ\ta\n", 1, 1},
        {"lone backslash at end", "key\tko\tja\ten\nTail\t가\\\tあ\ta", 1, 1},
    };
    for (const Case& c : cases) {
        const auto result = TranslationTable::Parse(c.contents, "inline.tsv");
        EXPECT_EQ(result.errors.size(), c.errorCount) << c.name << "\n" << JoinErrors(result.errors);
        EXPECT_EQ(result.table.size(), c.rowCount) << c.name;
        for (const TranslationLoadError& error : result.errors) EXPECT_EQ(error.file, "inline.tsv");
    }

    const auto missing = TranslationTable::LoadFile(kFixtures + "/no_such_table.tsv");
    ASSERT_EQ(missing.errors.size(), 1U);
    EXPECT_EQ(missing.errors[0].line, 0);
    EXPECT_NE(missing.errors[0].ToString().find("no_such_table.tsv"), std::string::npos);
    EXPECT_EQ(missing.table.size(), 0U);
}

// --- The shipped table -------------------------------------------------------------------------

TEST(ShippedTranslationTable, LoadsWithoutErrorsAndHoldsEveryRequiredKey) {
    const auto result = TranslationTable::LoadFile(kShippedTable);
    ASSERT_TRUE(result.errors.empty()) << JoinErrors(result.errors);

    const std::vector<std::string> required = ReadKeyList(kFixtures + "/required_translation_keys.txt");
    // Guards against a key list that could not be read, with which the loop below would pass
    // without checking anything.
    ASSERT_FALSE(required.empty());
    // Collects all the missing keys, so that one run reports them together.
    std::string missing;
    for (const std::string& key : required) {
        if (!result.table.Contains(key)) missing += "  " + key + "\n";
    }
    EXPECT_TRUE(missing.empty()) << "keys missing from " << kShippedTable << ":\n" << missing;
}

TEST(ShippedTranslationTable, EveryTextIsFilledAndKeepsItsPlaceholders) {
    const auto result = TranslationTable::LoadFile(kShippedTable);
    ASSERT_TRUE(result.errors.empty()) << JoinErrors(result.errors);
    for (const std::string& key : result.table.Keys()) {
        const TranslationDataStruct data = result.table.GetTranslation(key);
        // English decides whether the key takes a number, and the other two languages are held to
        // it.
        const bool wantsNumber = data.eng.find("{0}") != std::string::npos;
        for (const std::string* text : {&data.kor, &data.jap, &data.eng}) {
            EXPECT_FALSE(text->empty()) << key;
            // Either every language formats the number or none does, and no stray braces break the format.
            EXPECT_EQ(text->find("{0}") != std::string::npos, wantsNumber) << key << ": " << *text;
            // Cuts out the first placeholder, three characters long, and then looks for braces in
            // what is left: "{0} m" leaves " m" and passes, while a second {0} or a single brace
            // fails.
            const std::string withoutPlaceholder =
                wantsNumber ? text->substr(0, text->find("{0}")) + text->substr(text->find("{0}") + 3)
                            : *text;
            EXPECT_EQ(withoutPlaceholder.find_first_of("{}"), std::string::npos) << key << ": " << *text;
        }
    }
    // These two are formatted with a number by their screens.
    for (const char* key : {"GameScorePopup_ShareText_0", "MainShopGoldPopup_GoldGetText"}) {
        EXPECT_NE(result.table.GetCurrentTranslation(key, valLanguageEnglish).find("{0}"), std::string::npos)
            << key;
    }
}

// Reads the file directly and not through the loader, because in a loaded table the outer quotes
// would already be gone.
TEST(ShippedTranslationTable, NoCellIsWrappedInQuotesThatTheLoaderWouldStrip) {
    std::ifstream in(kShippedTable);
    ASSERT_TRUE(in) << kShippedTable;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Counted before the skip below, so that the numbers reported are those of the file,
        // comments and blank lines included.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        size_t start = 0;
        // Splits at tabs. The comparison includes equality so that an empty cell after a last tab
        // is visited as well: for "a" and a tab, start goes 0, 2, 3 and the loop ends. With no tab
        // left, end is the line's size and start moves past it.
        while (start <= line.size()) {
            size_t end = line.find('\t', start);
            if (end == std::string::npos) end = line.size();
            const std::string cell = line.substr(start, end - start);
            EXPECT_EQ(RemoveQuotes(cell), cell) << "line " << lineNumber << ": " << cell;
            start = end + 1;
        }
    }
}

}  // namespace
}  // namespace vf

namespace vf {
namespace {

// Every shipped text has a glyph for each of its characters in the face its language is drawn in, in
// both weights: none shows as a box.
TEST(ShippedTranslationTable, TheFontsDrawEveryCharacterOfEveryText) {
    const auto result = TranslationTable::LoadFile(kShippedTable);
    ASSERT_TRUE(result.errors.empty()) << JoinErrors(result.errors);
    engine::TtfTextRasteriser fonts;
    // The fonts must have loaded before their coverage can say anything about the texts.
    ASSERT_TRUE(fonts.ok());
    for (const std::string& key : result.table.Keys()) {
        const TranslationDataStruct data = result.table.GetTranslation(key);
        // The entries point into data, so they are used within the same pass of the loop and not
        // kept.
        const struct {
            const std::string* text;
            engine::TextLanguage language;
        } texts[] = {{&data.kor, engine::TextLanguage::Korean},
                     {&data.jap, engine::TextLanguage::Japanese},
                     {&data.eng, engine::TextLanguage::English}};
        for (const auto& t : texts) {
            for (const bool bold : {false, true}) {
                // The face is chosen from the language of the text, so a Japanese text is checked
                // against the Japanese face even if another face has the character. Each text is
                // tried in both weights, which gives six checks for a key.
                const engine::TextRasterKey drawn{
                    *t.text, 40, 0, engine::FaceForLanguage(t.language), engine::HorizontalAlign::Left, bold};
                EXPECT_TRUE(fonts.Covers(drawn)) << key << (bold ? " (bold): " : ": ") << *t.text;
            }
        }
    }
}

}  // namespace
}  // namespace vf

/*
 * Checks that the installed Noto CJK font can draw the shipped translations and that the font
 * lookup functions behave at their edges. The coverage test loads the table, finds a face by
 * family name, gathers the distinct characters of a language column and asks the engine which of
 * them lack a glyph. Helpers turn the result into a message naming each character and the first
 * key that uses it. The lookup tests skip themselves when the font is absent and leave that
 * failure to the coverage test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/translation_table.h"
#include "engine/font_faces.h"
#include "engine/utf8.h"

namespace vf {
namespace {

const std::string kFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Relies on VF_SOURCE_ASSETS being a string literal, so that the two pieces join at compile time.
const std::string kShippedTable = VF_SOURCE_ASSETS "/data/translations.tsv";

// The separator goes in front of an item once there is text before it: "a" and "b" give "a, b",
// and an empty list gives an empty text.
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The face index of `family`, failing the test with the faces that exist when it is absent.
int RequireFace(const std::string& family) {
    // ASSERT macros work only in functions returning void, so a missing face is recorded here
    // without stopping, and the caller has to check the index itself.
    const int index = engine::FindFontFace(kFontPath, family);
    EXPECT_GE(index, 0) << "no face \"" << family << "\" in " << kFontPath
                        << "; faces: " << Join(engine::ListFontFaces(kFontPath));
    return index;
}

// Every character of one language column, with the first key that uses it.
struct ColumnText {
    // Holds each character once, in the order first seen, and has the same members as the keys of
    // firstKey.
    std::vector<char32_t> codePoints;
    std::map<char32_t, std::string> firstKey;
};

// The member pointer selects the language, so one function serves all three columns.
ColumnText CollectColumn(const TranslationTable& table, const std::string TranslationDataStruct::*column) {
    ColumnText out;
    for (const std::string& key : table.Keys()) {
        std::vector<char32_t> decoded;
        engine::DecodeUtf8(table.GetTranslation(key).*column, decoded);
        for (const char32_t codePoint : decoded) {
            if (codePoint < 0x20) continue;  // line breaks and tabs are layout, not glyphs
            // emplace succeeds only for a new character, which both keeps the first key and
            // prevents repeats. A first key with the text "ABA" adds A and B once each.
            if (out.firstKey.emplace(codePoint, key).second) out.codePoints.push_back(codePoint);
        }
    }
    return out;
}

std::string DescribeMissing(const std::vector<char32_t>& missing, const ColumnText& column) {
    std::string text;
    for (const char32_t codePoint : missing) {
        char hex[16];
        // Pads to at least four digits: A becomes U+0041, while U+1F600 keeps its five. Even eight
        // digits with prefix and terminator need only 11 of the 16 bytes.
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
        std::string glyph;
        engine::AppendUtf8(codePoint, glyph);
        // at() throws for a character the column does not hold, so the missing list must come from
        // this same column.
        text +=
            "  " + std::string(hex) + " '" + glyph + "' (first in " + column.firstKey.at(codePoint) + ")\n";
    }
    return text;
}

TEST(FontCoverage, NotoCjkFacesDrawEveryCharacterOfTheTable) {
    // A missing font fails here instead of skipping, because the other tests in the file rely on
    // this one to report it.
    ASSERT_TRUE(std::filesystem::exists(kFontPath))
        << "font file " << kFontPath << " is missing; install the Debian package fonts-noto-cjk "
        << "(scripts/install-deps does)";
    const auto loaded = TranslationTable::LoadFile(kShippedTable);
    // The message is evaluated only on failure, so front() is not called on an empty error list.
    ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front().ToString();

    const int koreanFace = RequireFace("Noto Sans CJK KR");
    const int japaneseFace = RequireFace("Noto Sans CJK JP");
    ASSERT_GE(koreanFace, 0);
    ASSERT_GE(japaneseFace, 0);
    // If both names led to one face, one language would be checked against the other's glyphs.
    EXPECT_NE(koreanFace, japaneseFace);

    struct Column {
        const char* name;
        const std::string TranslationDataStruct::*member;
        int face;
        const char* family;
    };
    // English has no face of its own here and is checked against the Japanese one.
    const std::vector<Column> columns = {
        {"ko", &TranslationDataStruct::kor, koreanFace, "Noto Sans CJK KR"},
        {"ja", &TranslationDataStruct::jap, japaneseFace, "Noto Sans CJK JP"},
        {"en", &TranslationDataStruct::eng, japaneseFace, "Noto Sans CJK JP"},
    };
    for (const Column& column : columns) {
        const ColumnText text = CollectColumn(loaded.table, column.member);
        // An empty column would pass the glyph check without testing anything.
        ASSERT_FALSE(text.codePoints.empty()) << column.name;
        const auto missing = engine::FindMissingGlyphs(kFontPath, column.face, text.codePoints);
        // No value means the face could not be opened; an empty list means that every character
        // has a glyph.
        ASSERT_TRUE(missing.has_value()) << "cannot open face " << column.face << " of " << kFontPath;
        EXPECT_TRUE(missing->empty()) << column.family << " (face " << column.face
                                      << ") lacks characters of the " << column.name << " column:\n"
                                      << DescribeMissing(*missing, text);
    }
}

TEST(FontFaces, LookupOfAnAbsentFamilyOrFileGivesMinusOne) {
    if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "covered by FontCoverage";
    EXPECT_EQ(engine::FindFontFace(kFontPath, "No Such Family"), -1);
    EXPECT_EQ(engine::FindFontFace(kFontPath, "Noto Sans CJK"), -1);  // whole names only
    EXPECT_EQ(engine::FindFontFace("/nonexistent/font.ttc", "Noto Sans CJK KR"), -1);
    EXPECT_TRUE(engine::ListFontFaces("/nonexistent/font.ttc").empty());
    const std::vector<char32_t> latin = {U'A'};
    EXPECT_FALSE(engine::FindMissingGlyphs("/nonexistent/font.ttc", 0, latin).has_value());
}

TEST(FontFaces, SeveralFamiliesAreFoundInOnePassWithTheFirstFaceOfEachName) {
    if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "covered by FontCoverage";
    const std::vector<std::string> faces = engine::ListFontFaces(kFontPath);
    // Works out the expected index independently, as the first position of the name in the full
    // face list, or -1.
    const auto firstOf = [&](std::string_view family) {
        const auto it = std::find(faces.begin(), faces.end(), family);
        return it == faces.end() ? -1 : static_cast<int>(it - faces.begin());
    };
    // The last face's name makes the search go through every face; an absent name, a repeat and the
    // mono face (the same name with "Mono" inside) must not take another name's index.
    const std::string_view names[] = {"Noto Sans CJK KR", faces.back(),       "No Such Family",
                                      "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans Mono CJK KR"};
    const std::vector<int> found = engine::FindFontFaces(kFontPath, names);
    ASSERT_EQ(found.size(), std::size(names));
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], firstOf(names[i])) << names[i];
    // The loop would also accept -1 on both sides, so these lines pin down which names must be
    // absent and which present.
    EXPECT_EQ(found[2], -1);
    EXPECT_GE(found[5], 0);
    EXPECT_NE(found[5], found[0]);
    // An unreadable file still yields one entry for each requested name.
    EXPECT_EQ(engine::FindFontFaces("/nonexistent/font.ttc", names), std::vector<int>(std::size(names), -1));
}

TEST(FontFaces, MissingGlyphsAreReportedOnceInFirstSeenOrder) {
    if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << "covered by FontCoverage";
    const int koreanFace = engine::FindFontFace(kFontPath, "Noto Sans CJK KR");
    ASSERT_GE(koreanFace, 0);
    // Private-use code points have no glyph in any Noto face.
    const std::vector<char32_t> text = {U'가', 0x10FFFD, U'A', 0xF0000, 0x10FFFD};
    const auto missing = engine::FindMissingGlyphs(kFontPath, koreanFace, text);
    ASSERT_TRUE(missing.has_value());
    // U+10FFFD occurs twice but is reported once, and it stays ahead of the smaller U+F0000, so
    // the result is not sorted by value.
    EXPECT_EQ(*missing, (std::vector<char32_t>{0x10FFFD, 0xF0000}));
    // A face index outside the file gives no value, which differs from the empty list of a face
    // that lacks nothing.
    EXPECT_FALSE(engine::FindMissingGlyphs(kFontPath, -1, text).has_value());
    EXPECT_FALSE(engine::FindMissingGlyphs(kFontPath, 999, text).has_value());
}

}  // namespace
}  // namespace vf

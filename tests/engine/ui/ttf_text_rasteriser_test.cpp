#include "engine/ui/ttf_text_rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/font_faces.h"
#include "support/case_name.h"

namespace {

// Counts pixels with any alpha at all, so soft glyph edges count as well. Alpha is the fourth byte
// of each pixel, hence the start at 3 and the step of 4.
int CoveredPixels(const engine::RasterisedText& t) {
    int n = 0;
    for (size_t i = 3; i < t.rgba.size(); i += 4) n += t.rgba[i] > 0 ? 1 : 0;
    return n;
}

}  // namespace

class TtfTextRasteriserTest : public ::testing::Test {
protected:
    engine::TtfTextRasteriser rasteriser;
};

TEST_F(TtfTextRasteriserTest, PicksTheKoreanAndJapaneseFacesOfTheCollection) {
    ASSERT_TRUE(rasteriser.ok());
    const std::string path = engine::TtfTextRasteriser::kRegularPath;
    // The expected index is looked up by family name, so the test does not depend on the order of
    // faces in the collection.
    EXPECT_EQ(rasteriser.FaceIndex(engine::FontFace::Korean), engine::FindFontFace(path, "Noto Sans CJK KR"));
    EXPECT_EQ(rasteriser.FaceIndex(engine::FontFace::Japanese),
              engine::FindFontFace(path, "Noto Sans CJK JP"));
    EXPECT_NE(rasteriser.FaceIndex(engine::FontFace::Korean),
              rasteriser.FaceIndex(engine::FontFace::Japanese));

    // The two faces draw the same shared ideograph differently (regional glyph forms).
    engine::RasterisedText kr, jp;
    engine::TextRasterKey key{"誤", 64, 0, engine::FontFace::Korean};
    ASSERT_TRUE(rasteriser.Rasterise(key, kr));
    key.face = engine::FontFace::Japanese;
    ASSERT_TRUE(rasteriser.Rasterise(key, jp));
    EXPECT_NE(kr.rgba, jp.rgba);
}

TEST_F(TtfTextRasteriserTest, RendersWhiteGlyphsAndWrapsAtTheWidth) {
    engine::RasterisedText line, wrapped;
    // A wrap width of 0 means no wrapping, so the whole text stays on one line.
    engine::TextRasterKey key{"한국어 日本語 English", 32, 0, engine::FontFace::Korean};
    ASSERT_TRUE(rasteriser.Rasterise(key, line));
    EXPECT_GT(line.width, 200);
    EXPECT_EQ(line.rgba.size(), static_cast<size_t>(line.width * line.height * 4));
    EXPECT_GT(CoveredPixels(line), 100);
    for (size_t i = 0; i < line.rgba.size(); i += 4) {
        // Colour is checked only where something is drawn; coverage sits in alpha alone, so the
        // colour can be applied later without a new rendering.
        if (line.rgba[i + 3] == 0) continue;
        ASSERT_EQ(line.rgba[i], 255);
        ASSERT_EQ(line.rgba[i + 1], 255);
        ASSERT_EQ(line.rgba[i + 2], 255);
    }

    key.wrapWidth = 150;
    ASSERT_TRUE(rasteriser.Rasterise(key, wrapped));
    EXPECT_LE(wrapped.width, 150);
    // The line is over 200 wide, so it cannot fit into 150 and needs at least two lines.
    EXPECT_GE(wrapped.height, 2 * line.height);

    engine::RasterisedText empty;
    key.text.clear();
    // An empty text is a success with no width, not a failure, even with a wrap width set.
    EXPECT_TRUE(rasteriser.Rasterise(key, empty));
    EXPECT_EQ(empty.width, 0);
}

namespace {

// Stands in for the platform's other rasteriser: records what it is asked to draw and, when it
// accepts, draws a 3 x 2 white block.
class RecordingRasteriser : public engine::TextRasteriser {
public:
    bool accept = true;
    std::vector<engine::TextRasterKey> asked;

    bool Rasterise(const engine::TextRasterKey& key, engine::RasterisedText& out) override {
        // Recorded before the answer, so a refused request counts too.
        asked.push_back(key);
        if (!accept) return false;
        out.width = 3;
        out.height = 2;
        out.rgba.assign(3 * 2 * 4, 255);
        return true;
    }
};

struct FallbackCase {
    const char* name;
    const char* text;
    engine::FontFace face;
    bool bold;
    bool fontsCover;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages.
    friend void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }
};

class TtfTextFallbackTest : public ::testing::TestWithParam<FallbackCase> {
protected:
    engine::TtfTextRasteriser rasteriser;
    RecordingRasteriser fallback;
};

}  // namespace

// The CJK collection has Hangul, kana, Han and Latin, but no Thai, Devanagari or U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Texts, TtfTextFallbackTest,
    ::testing::Values(
        FallbackCase{"HangulAndLatin", "한국어 Lee 123", engine::FontFace::Korean, false, true},
        FallbackCase{"KanaAndHanOverTwoLines", "日本語の\n二行目", engine::FontFace::Japanese, false, true},
        FallbackCase{"BoldLatinWithTab", "Score:\t99", engine::FontFace::Japanese, true, true},
        FallbackCase{"Thai", "สมชาย", engine::FontFace::Korean, false, false},
        FallbackCase{"LatinWithOneDevanagariLetter", "Ravi र", engine::FontFace::Japanese, false, false},
        FallbackCase{"BoldThai", "ส", engine::FontFace::Korean, true, false},
        FallbackCase{"IllFormedUtf8", "Lee\xff", engine::FontFace::Korean, false, false}),
    vf::test::CaseName());

TEST_P(TtfTextFallbackTest, HandsOnlyTextsTheFontsCannotDrawToTheFallback) {
    const FallbackCase& c = GetParam();
    rasteriser.SetFallback(&fallback);
    const engine::TextRasterKey key{c.text, 40, 300, c.face, engine::HorizontalAlign::Center, c.bold};
    // Covers must give the same answer that decides the path in Rasterise. A line break or tab
    // does not count as a missing glyph, while a single uncovered letter, as in "Ravi र", or an
    // ill-formed byte sends the whole text on.
    EXPECT_EQ(rasteriser.Covers(key), c.fontsCover);

    engine::RasterisedText out;
    ASSERT_TRUE(rasteriser.Rasterise(key, out));
    if (c.fontsCover) {
        EXPECT_TRUE(fallback.asked.empty());
        // More than the 6 pixels of the fallback's block, so these must be real glyphs.
        EXPECT_GT(CoveredPixels(out), 20);
    } else {
        ASSERT_EQ(fallback.asked.size(), 1U);
        EXPECT_EQ(fallback.asked[0], key);  // size, width, face, alignment and weight unchanged
        // The 3 x 2 block proves that the fallback's output is handed through as it is.
        EXPECT_EQ(out.width, 3);
        EXPECT_EQ(out.height, 2);
    }
}

TEST_F(TtfTextRasteriserTest, DrawsMissingGlyphsItselfWithoutAWorkingFallback) {
    const engine::TextRasterKey key{"Ravi र", 40, 0, engine::FontFace::Japanese};
    engine::RasterisedText alone;
    // With no fallback set, a missing glyph does not make the call fail.
    ASSERT_TRUE(rasteriser.Rasterise(key, alone));

    RecordingRasteriser refusing;
    refusing.accept = false;
    rasteriser.SetFallback(&refusing);
    engine::RasterisedText afterRefusal;
    ASSERT_TRUE(rasteriser.Rasterise(key, afterRefusal));
    // The fallback is asked once and its refusal is not passed on: the rasteriser draws the text
    // itself, pixel for pixel as without a fallback.
    EXPECT_EQ(refusing.asked.size(), 1U);
    EXPECT_EQ(afterRefusal.width, alone.width);
    EXPECT_EQ(afterRefusal.rgba, alone.rgba);
    EXPECT_GT(CoveredPixels(afterRefusal), 20);
}

// One open face serves every size: a text drawn after other sizes looks as it does from a fresh start.
TEST_F(TtfTextRasteriserTest, ATextLooksTheSameWhicheverSizesCameBefore) {
    const engine::TextRasterKey small{"한국어 English", 24, 0, engine::FontFace::Korean};
    engine::TextRasterKey large = small;
    large.fontSize = 60;
    engine::TextRasterKey boldSmall = small;
    boldSmall.bold = true;

    engine::RasterisedText first, bigger, boldFirst, again, boldAgain;
    ASSERT_TRUE(rasteriser.Rasterise(small, first));
    ASSERT_TRUE(rasteriser.Rasterise(boldSmall, boldFirst));
    // The large size has to come between the two rounds of small texts; a size left set on the
    // shared face would then show in the second round.
    ASSERT_TRUE(rasteriser.Rasterise(large, bigger));
    ASSERT_TRUE(rasteriser.Rasterise(small, again));
    ASSERT_TRUE(rasteriser.Rasterise(boldSmall, boldAgain));
    // 60 is 2.5 times 24, which leaves room for rounding in the line height.
    EXPECT_GT(bigger.height, first.height * 2);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.rgba, first.rgba);
    EXPECT_EQ(boldAgain.rgba, boldFirst.rgba);
    // Guards the comparison above: if bold were ignored, equal bold renderings would prove
    // nothing.
    EXPECT_NE(boldFirst.rgba, first.rgba);

    engine::TtfTextRasteriser fresh;
    engine::RasterisedText freshLarge;
    ASSERT_TRUE(fresh.Rasterise(large, freshLarge));
    // The reverse direction: large after small must equal large drawn first.
    EXPECT_EQ(freshLarge.rgba, bigger.rgba);
}

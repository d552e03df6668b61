#include "engine/ui/ttf_text_rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/font_faces.h"

namespace {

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
    engine::TextRasterKey key{"한국어 日本語 English", 32, 0, engine::FontFace::Korean};
    ASSERT_TRUE(rasteriser.Rasterise(key, line));
    EXPECT_GT(line.width, 200);
    EXPECT_EQ(line.rgba.size(), static_cast<size_t>(line.width * line.height * 4));
    EXPECT_GT(CoveredPixels(line), 100);
    for (size_t i = 0; i < line.rgba.size(); i += 4) {
        if (line.rgba[i + 3] == 0) continue;
        ASSERT_EQ(line.rgba[i], 255);
        ASSERT_EQ(line.rgba[i + 1], 255);
        ASSERT_EQ(line.rgba[i + 2], 255);
    }

    key.wrapWidth = 150;
    ASSERT_TRUE(rasteriser.Rasterise(key, wrapped));
    EXPECT_LE(wrapped.width, 150);
    EXPECT_GE(wrapped.height, 2 * line.height);

    engine::RasterisedText empty;
    key.text.clear();
    EXPECT_TRUE(rasteriser.Rasterise(key, empty));
    EXPECT_EQ(empty.width, 0);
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
    ASSERT_TRUE(rasteriser.Rasterise(large, bigger));
    ASSERT_TRUE(rasteriser.Rasterise(small, again));
    ASSERT_TRUE(rasteriser.Rasterise(boldSmall, boldAgain));
    EXPECT_GT(bigger.height, first.height * 2);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.rgba, first.rgba);
    EXPECT_EQ(boldAgain.rgba, boldFirst.rgba);
    EXPECT_NE(boldFirst.rgba, first.rgba);

    engine::TtfTextRasteriser fresh;
    engine::RasterisedText freshLarge;
    ASSERT_TRUE(fresh.Rasterise(large, freshLarge));
    EXPECT_EQ(freshLarge.rgba, bigger.rgba);
}

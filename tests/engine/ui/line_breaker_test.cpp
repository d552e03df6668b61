/*
 * Runs BreakLines over Japanese, Korean and English texts and compares the result, with its
 * inserted newlines, to the expected one. A fake measure makes all characters equally wide, so a
 * case can give its line width as a number of characters and needs no font.
 */
#include "engine/ui/line_breaker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/utf8.h"

namespace engine {
namespace {

// Every character is 10 pixels wide, so a width of 10 * N holds N characters.
int TenPerCharacter(std::string_view line) {
    // Counts decoded characters, not bytes: あい is six bytes but measures 20.
    std::vector<char32_t> cps;
    DecodeUtf8(line, cps);
    return static_cast<int>(cps.size()) * 10;
}

struct BreakCase {
    // Also the suffix of the test's name, so it must be unique and keep to letters and digits.
    const char* name;
    const char* text;
    int characters;  // line width, in characters
    const char* expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BreakCase.
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class LineBreakerTest : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakerTest, BreaksAsTheScriptExpects) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(BreakLines(c.text, c.characters * 10, TenPerCharacter), c.expected);
}

// For instance, "Tap the button to" is exactly 17 wide but would leave "jump." alone, so "to"
// moves down as well. In "aa bb cccccccc" moving bb down would need 11 characters where 8 fit, so
// the last word stays alone.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineBreakerTest,
    testing::Values(
        BreakCase{"JapaneseFullStopNeverStartsALine", "あいうえお。かきく", 5, "あいうえ\nお。かきく"},
        BreakCase{"JapaneseCommaAndBangStayBehind", "ロープをつかめ！すぐに", 7, "ロープをつか\nめ！すぐに"},
        BreakCase{"JapaneseClosingBracketStaysBehind", "「ジャンプ」して", 5, "「ジャン\nプ」して"},
        BreakCase{"JapaneseOpeningBracketNeverEndsALine", "あいう「えお」", 4, "あいう\n「えお」"},
        BreakCase{"JapaneseSmallKanaStaysBehind", "あいうえおジャンプ", 6, "あいうえお\nジャンプ"},
        BreakCase{"JapaneseLongVowelStaysBehind", "あいうえおローマ", 6, "あいうえお\nローマ"},
        BreakCase{"JapaneseLatinWordKeptWhole", "タップでJUMPする", 5, "タップで\nJUMP\nする"},
        BreakCase{"JapaneseLoneLastKanaTakesOneMore", "タイマーはスタート。", 8, "タイマーはス\nタート。"},
        BreakCase{"KoreanBreaksBetweenWords", "로프를 잡고 점프하세요", 7, "로프를 잡고\n점프하세요"},
        BreakCase{"KoreanLongWordIsNotSplit", "안녕하세요 반갑습니다", 6, "안녕하세요\n반갑습니다"},
        BreakCase{"EnglishBreaksAtSpaces", "grab the next rope now", 13, "grab the next\nrope now"},
        BreakCase{"EnglishLoneLastWordTakesOneMore", "Tap the button to jump.", 17,
                  "Tap the button\nto jump."},
        BreakCase{"EnglishLoneWordStaysWhenTwoDoNotFit", "aa bb cccccccc", 8, "aa bb\ncccccccc"},
        BreakCase{"EnglishLoneWordStaysUnderALoneWord", "aaaa bbbbbbbbbb", 10, "aaaa\nbbbbbbbbbb"},
        BreakCase{"EnglishPunctuationStaysOnItsWord", "wait (really) ok", 12, "wait\n(really) ok"},
        BreakCase{"NewlinesAreKept", "one\ntwo three", 20, "one\ntwo three"},
        BreakCase{"TooLongWordIsSplit", "abcdefghij", 4, "abcd\nefgh\nij"},
        BreakCase{"TextThatFitsIsUnchanged", "Best", 10, "Best"},
        BreakCase{"SpacesAtABreakAreDropped", "one    two", 5, "one\ntwo"}),
    [](const testing::TestParamInfo<BreakCase>& param) { return std::string(param.param.name); });

TEST(LineBreaker, NoWidthLeavesTheTextAsItIs) {
    EXPECT_EQ(BreakLines("a long line of text", 0, TenPerCharacter), "a long line of text");
}

}  // namespace
}  // namespace engine

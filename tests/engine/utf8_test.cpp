/*
 * Checks UTF-8 decoding, encoding, validation and repair against hand-written byte sequences. The
 * tables share one rule for bad input: each byte that cannot be part of a well-formed sequence
 * becomes one U+FFFD, and reading resumes at the next byte. Decoding reports bad input through its
 * return value but still fills the output, while ToValidUtf8 gives the same replacements as a
 * string.
 */
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Utf8, DecodesAndFlagsMalformedSequences) {
    struct Case {
        std::string name;
        std::string text;
        bool wellFormed;
        std::vector<char32_t> expected;
    };
    // In "bad continuation" C3 opens a two-byte sequence, but 28 cannot continue it, so C3 alone
    // is replaced and 28 is read again as '('. C0 AF would decode to 2F, a slash, which must be
    // written as one byte, so both bytes are rejected.
    const std::vector<Case> cases = {
        {"ascii", "Ab", true, {U'A', U'b'}},
        {"hangul and kana", "가あ", true, {0xAC00, 0x3042}},
        {"four bytes", "\xF0\x9F\x8E\xAE", true, {0x1F3AE}},
        {"truncated", "\xE3\x81", false, {0xFFFD, 0xFFFD}},
        {"bad continuation", "\xC3\x28", false, {0xFFFD, U'('}},
        {"overlong slash", "\xC0\xAF", false, {0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", false, {0xFFFD, 0xFFFD, 0xFFFD}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> out;
        EXPECT_EQ(DecodeUtf8(c.text, out), c.wellFormed) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(Utf8, EncodingRoundTrips) {
    // One code point for each encoded length, from one byte to four.
    for (const char32_t codePoint : {char32_t{0x41}, char32_t{0xE9}, char32_t{0xAC00}, char32_t{0x1F3AE}}) {
        std::string text;
        AppendUtf8(codePoint, text);
        std::vector<char32_t> out;
        EXPECT_TRUE(DecodeUtf8(text, out));
        EXPECT_EQ(out, std::vector<char32_t>{codePoint});
    }
}

TEST(Utf8, ValidityAndReplacement) {
    struct Case {
        const char* what;
        std::string text;
        std::string replaced;  // ToValidUtf8(text); equal to text when it is valid
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"ascii with nul", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"two, three and four bytes", "\xC3\xA9 \xED\x95\x9C \xF0\x9F\x98\x80",
         "\xC3\xA9 \xED\x95\x9C \xF0\x9F\x98\x80"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"lone continuation byte", "a\x80z", "a" + fffd + "z"},
        {"truncated sequence at the end", "ok\xE3\x81", "ok" + fffd + fffd},
        {"overlong two bytes", "\xC0\xAF", fffd + fffd},
        {"overlong three bytes", "\xE0\x80\xAF", fffd + fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"latin-1 byte", "caf\xE9", "caf" + fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Validity is derived from the table: a text is valid exactly when repair leaves it
        // unchanged, so an invalid case needs a replacement that differs from its text.
        EXPECT_EQ(engine::IsValidUtf8(c.text), c.text == c.replaced);
        EXPECT_EQ(engine::ToValidUtf8(c.text), c.replaced);
        EXPECT_TRUE(engine::IsValidUtf8(engine::ToValidUtf8(c.text)));
    }
}

}  // namespace
}  // namespace engine

/*
 * Runs tables of strings through RepairUtf8, Utf8ToUtf16 and Utf16ToUtf8 and compares the results
 * exactly. Well-formed text has to come through unchanged and convert in both directions, while
 * malformed input has to turn into U+FFFD instead of disappearing.
 */
#include "data/utf.h"

#include <gtest/gtest.h>

namespace vf {
namespace {

constexpr const char* kFffd = "\xEF\xBF\xBD";

TEST(RepairUtf8, KeepsValidTextAndReplacesEachMaximalBadSubpart) {
    const std::string r = kFffd;
    // The number of replacements matters. E4 B8 is a valid start of a three-byte form, so it gives
    // one r; 80 may not follow E0, so E0, 80 and AF count separately and give three.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"gold 12", "gold 12"},
        {"\xEA\xB3\xA8\xEB\x93\x9C", "\xEA\xB3\xA8\xEB\x93\x9C"},  // Korean
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // U+1F600
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\x80", r},
        {"\xE4\xB8", r},  // truncated: one replacement
        {"\xE4\xB8"
         "a",
         r + "a"},
        {"\xE0\x80\xAF", r + r + r},          // overlong
        {"\xC0\xAF", r + r},                  // overlong
        {"\xED\xA0\x80", r + r + r},          // encoded surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\xF0\x9F\x98", r},                  // truncated four-byte form
    };
    for (const auto& [in, expected] : cases) EXPECT_EQ(RepairUtf8(in), expected) << in;
}

TEST(Utf16, ConvertsBothWaysIncludingSurrogatePairs) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"ynnn", u"ynnn"},
        {"\xE3\x81\x82\xE3\x81\x84", u"\u3042\u3044"},  // Japanese
        {"\xEA\xB3\xA8\xEB\x93\x9C", u"\uACE8\uB4DC"},  // Korean
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(Utf8ToUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(Utf16ToUtf8(utf16), utf8) << utf8;
    }
}

TEST(Utf16, LoneSurrogatesAndBadBytesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t{0xD800}, u'b'}), std::string("a") + kFffd + "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xDC00}}), kFffd);
    EXPECT_EQ(Utf8ToUtf16("a\xFF"), u"a\uFFFD");
}

}  // namespace
}  // namespace vf

#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
        EXPECT_EQ(engine::IsValidUtf8(c.text), c.text == c.replaced);
        EXPECT_EQ(engine::ToValidUtf8(c.text), c.replaced);
        EXPECT_TRUE(engine::IsValidUtf8(engine::ToValidUtf8(c.text)));
    }
}

}  // namespace

#include "data/base64.h"

#include <gtest/gtest.h>

#include "data/test_bytes.h"

namespace vf {
namespace {

using test::Bytes;

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
        const auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, Bytes(plain));
    }
}

TEST(Base64, RoundTripsEveryByteValueWithTheWholeAlphabet) {
    std::vector<std::uint8_t> bytes(256);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    const std::string text = Base64Encode(bytes);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto decoded = Base64Decode(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytes);
}

TEST(Base64, RejectsAnythingButCanonicalText) {
    const char* cases[] = {
        "Zg=",        // length not a multiple of 4
        "Zm9vY",      // length not a multiple of 4
        "Zh==",       // unused bits set
        "Zm9=",       // unused bits set
        "Zg==Zg==",   // padding before the end
        "Zm=v",       // padding inside a group
        "Zm9v====",   // too much padding
        "====",       // padding only
        "Zm9v\n",     // line break
        "Zm 9vYmFy",  // space
        "Zm9-YmFy",   // URL-safe alphabet
        "Zm9vYmF\xC3",
    };
    for (const char* text : cases) EXPECT_FALSE(Base64Decode(text)) << text;
}

}  // namespace
}  // namespace vf

/*
 * Checks how the coupon address and key are read from a JSON file, and how an address given
 * separately replaces the one loaded. Each file case writes its text to a temporary folder, loads
 * it and compares both fields and the reported problem. The two fields are judged apart, so a
 * fault in one leaves the other as read.
 */
#include "menu/coupon_settings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/temp_folder.h"

namespace vf::test {
namespace {

struct SettingsCase {
    const char* name;
    std::string json;
    std::string baseUrl;  // as taken
    std::string apiKey;   // as taken
    std::string problem;  // a part of the one problem reported; empty: none
    // GoogleTest prints the parameter through this, so a failure shows the case name.
    friend void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }
};

class CouponSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(CouponSettingsTest, FileGivesTheAddressAndKey) {
    TempFolder folder;
    const std::string file = folder.File("coupon.json");
    WriteTextFile(file, GetParam().json);
    CouponSettings settings;
    const std::vector<std::string> problems = LoadCouponSettings(file, settings);
    EXPECT_EQ(settings.baseUrl, GetParam().baseUrl);
    EXPECT_EQ(settings.apiKey, GetParam().apiKey);
    if (GetParam().problem.empty()) {
        // The streamed part is evaluated only on failure, when the list has a first entry.
        EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(file), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
        EXPECT_EQ(problems[0].find("0123456789abcdeX"), std::string::npos) << "a key is never shown";
    }
}

// A trailing slash is dropped from the address. A refused address comes back empty, while a
// malformed key is kept and reported.
INSTANTIATE_TEST_SUITE_P(
    Files, CouponSettingsTest,
    ::testing::Values(
        SettingsCase{"Https", R"({"baseUrl":"https://coupons.example.com/","apiKey":"0123456789abcdef"})",
                     "https://coupons.example.com", "0123456789abcdef", ""},
        SettingsCase{"PlainHttpRefused",
                     R"({"baseUrl":"http://coupons.example.com","apiKey":"0123456789abcdef"})", "",
                     "0123456789abcdef", "is not an https address; coupons are off"},
        SettingsCase{"KeyNotHex", R"({"baseUrl":"https://c.example","apiKey":"0123456789abcdeX"})",
                     "https://c.example", "0123456789abcdeX", "apiKey: not 16 lowercase hexadecimal digits"},
        SettingsCase{"NotJson", "{", "", "", "coupons are off"}),
    [](const ::testing::TestParamInfo<SettingsCase>& c) { return std::string(c.param.name); });

TEST(CouponUrlOverride, OnlyHttpsReplacesTheAddress) {
    CouponSettings settings{"https://a.example", "0123456789abcdef"};
    EXPECT_FALSE(OverrideCouponUrl("http://b.example", settings));
    // A scheme without a host is refused, and the earlier address stays.
    EXPECT_FALSE(OverrideCouponUrl("https://", settings));
    EXPECT_EQ(settings.baseUrl, "https://a.example");
    // The scheme is matched without regard to case, and the text is stored as given.
    EXPECT_TRUE(OverrideCouponUrl("HTTPS://127.0.0.1:8443", settings));
    EXPECT_EQ(settings.baseUrl, "HTTPS://127.0.0.1:8443");
}

}  // namespace
}  // namespace vf::test

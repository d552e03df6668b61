/*
 * Checks that locale names in their various spellings lead to fixed language numbers, with 42 for
 * whatever is not recognised.
 */
#include "platform/system_language.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using namespace vf::platform;

TEST(SystemLanguage, LocaleCodesMapToTheNumbering) {
    struct Case {
        std::string_view locale;
        int id;
    };
    // Only the language part counts, in either case; region, script, encoding and modifier are
    // ignored. It must be a known code of two letters, so "eng" gives 42, while "iw" and "he"
    // share 17.
    const std::vector<Case> cases = {
        {"en", 10},          {"en-US", 10},   {"EN_gb", 10},  {"en_US.UTF-8", 10},
        {"ja", 22},          {"ja_JP", 22},   {"ja-JP", 22},  {"ko", 23},
        {"ko_KR.UTF-8", 23}, {"ko@euro", 23}, {"zh_CN", 6},   {"zh-Hant-TW", 6},
        {"fr", 14},          {"de_AT", 15},   {"es_419", 34}, {"pt_BR", 28},
        {"ru", 30},          {"nb_NO", 26},   {"iw", 17},     {"he_IL", 17},
        {"sr_RS@latin", 31}, {"vi", 39},      {"eo", 42},     {"C", 42},
        {"POSIX", 42},       {"", 42},        {"e", 42},      {"eng", 42},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.id) << '"' << c.locale << '"';
    }
}

TEST(SystemLanguage, TheGamesThreeLanguagesHaveTheirFixedNumbers) {
    // Written as plain numbers so that renumbering a constant fails here.
    EXPECT_EQ(language::English, 10);
    EXPECT_EQ(language::Japanese, 22);
    EXPECT_EQ(language::Korean, 23);
    EXPECT_EQ(language::Unknown, 42);
}

}  // namespace

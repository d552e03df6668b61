#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace vf::test {

// A parameterised case's name for the test list, from its `name` field: "a full pool" becomes
// "AFullPool" (gtest names take letters, digits and '_' only).
inline std::string CaseNameFrom(std::string_view text) {
    std::string out;
    bool upper = true;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
            upper = false;
        } else {
            upper = true;
        }
    }
    return out.empty() ? "Unnamed" : out;
}

// Used as the name generator of INSTANTIATE_TEST_SUITE_P. Give the case type a PrintTo that
// writes its name too, so that test lists show the name rather than the case's bytes.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return CaseNameFrom(param.param.name);
    }
};

}  // namespace vf::test

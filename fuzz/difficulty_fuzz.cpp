// The difficulty file, read against the shipped patterns: rows kept start at 0, rise, and name
// only known patterns.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "shaft_checks.h"

namespace {

// The static is built on the first call, so the shipped file is read and parsed once per process,
// not once per input. It must parse without errors and give at least one pattern, or the run
// aborts before the difficulty text is looked at.
const std::vector<vf::TrapPatternData>& ShippedPatterns() {
    static const std::vector<vf::TrapPatternData> patterns = [] {
        std::ifstream in(std::string(VF_SOURCE_ASSETS) + "/data/trap_patterns.json", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<vf::ContentError> errors;
        auto parsed = vf::ParseTrapPatterns(text, "trap_patterns.json", errors);
        FUZZ_CHECK(errors.empty() && !parsed.empty());
        return parsed;
    }();
    return patterns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<vf::ContentError> errors;
    // Errors are allowed for any input; what is checked is the rows kept and the file each error
    // names.
    const auto rows = vf::ParseDifficultyTable(text, "difficulty.json", ShippedPatterns(), errors);
    vf::fuzz::CheckDifficulty(rows, ShippedPatterns());
    vf::fuzz::CheckErrorsNameTheirFile(errors, {"difficulty.json"});
    return 0;
}

// The trap-pattern file: every pattern kept lies inside its band and the shaft, with the values
// the pattern pieces can play.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shaft_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<vf::ContentError> errors;
    const auto patterns = vf::ParseTrapPatterns(text, "trap_patterns.json", errors);
    vf::fuzz::CheckPatterns(patterns);
    vf::fuzz::CheckErrorsNameTheirFile(errors, {"trap_patterns.json"});
    return 0;
}

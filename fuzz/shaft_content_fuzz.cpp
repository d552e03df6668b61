// The three shaft content files read together (patterns, difficulty, background layers; the input
// holds them in that order, split by lines of "%%"): whatever they hold, a run gets a first row
// at 0 and at least one background layer, and every kept entry keeps its invariants.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/shaft_content.h"
#include "shaft_checks.h"

namespace {

std::string_view NextPart(std::string_view& rest) {
    constexpr std::string_view kSeparator = "\n%%\n";
    const std::size_t at = rest.find(kSeparator);
    const std::string_view part = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + kSeparator.size());
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view patterns = NextPart(rest);
    const std::string_view difficulty = NextPart(rest);
    const std::string_view background = rest;
    const vf::ShaftContent content =
        vf::ParseShaftContent(patterns, "p.json", difficulty, "d.json", background, "s.json");

    vf::fuzz::CheckPatterns(content.patterns);
    vf::fuzz::CheckDifficulty(content.difficulty, content.patterns);
    FUZZ_CHECK(!content.difficulty.empty() && content.difficulty.front().pos == 0);
    vf::fuzz::CheckBackground(content.background);
    vf::fuzz::CheckErrorsNameTheirFile(content.errors, {"p.json", "d.json", "s.json"});
    return 0;
}

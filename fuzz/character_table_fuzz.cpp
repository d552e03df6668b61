// The character table: every row of a JSON array is kept (ownership is stored by index), and each
// kept row holds values the shop can show, with unique ids.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "data/character_table.h"
#include "fuzz_check.h"

namespace {

bool ReportsRow(const vf::CharacterTableLoad& load, std::size_t row) {
    for (const vf::CharacterTableError& error : load.errors) {
        if (error.row == static_cast<int>(row)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vf::CharacterTableLoad load = vf::ParseCharacterTable(text, "characters.json");

    const auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_array()) {
        FUZZ_CHECK(load.rows.size() == root.size());
    } else {
        FUZZ_CHECK(load.rows.empty() && load.errors.size() == 1);
    }
    // A row whose id an earlier row holds is kept in its place and reported.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < load.rows.size(); ++i) {
        const vf::SkinDataStruct& row = load.rows[i];
        FUZZ_CHECK(row.rare >= 0 && row.rare <= 3);
        FUZZ_CHECK(row.cost >= 0);
        if (!row.id.empty() && !ids.insert(row.id).second) FUZZ_CHECK(ReportsRow(load, i));
    }
    for (const vf::CharacterTableError& error : load.errors) {
        FUZZ_CHECK(error.file == "characters.json");
        FUZZ_CHECK(error.row >= -1 && error.row < static_cast<int>(load.rows.size()));
    }
    return 0;
}

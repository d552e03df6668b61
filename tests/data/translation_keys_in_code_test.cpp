#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "data/translation_table.h"

namespace {

// Every text key the code names, for the key families the table knows ("GameRetirePopup_…",
// "LoadingTip_…", "Char_…"), must be in the table; a literal ending in '_' is a prefix to which the
// code appends an index, and the table must hold at least one key with it.
TEST(TranslationKeysInCode, EveryKeyTheCodeAsksForIsInTheTable) {
    const auto load =
        vf::TranslationTable::LoadFile(std::string(VF_SOURCE_ASSETS) + "/data/translations.tsv");
    std::set<std::string> families;
    for (const std::string& key : load.table.Keys()) families.insert(key.substr(0, key.find('_')));

    const std::regex literal("\"([A-Z][A-Za-z0-9]*)_([A-Za-z0-9_]*)\"");
    std::set<std::string> missing;
    const std::filesystem::path src = std::filesystem::path(VF_SOURCE_ASSETS).parent_path() / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
            if (!families.contains((*it)[1].str())) continue;
            const std::string key = (*it)[1].str() + "_" + (*it)[2].str();
            bool found = load.table.Contains(key);
            if (!found && key.back() == '_') {
                for (const std::string& k : load.table.Keys()) found = found || k.rfind(key, 0) == 0;
            }
            if (!found) missing.insert(key + " (" + entry.path().filename().string() + ")");
        }
    }
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "keys the code asks for that the table lacks:" << list;
}

}  // namespace

// The translation table. A parsed table keeps its invariants (unique non-empty keys, in file
// order, each found by lookup; errors point at a line of the file), and written back as a
// tab-separated file it parses to the same table without a new complaint.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "data/translation_table.h"
#include "fuzz_check.h"

namespace {

std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out.push_back(c);
    }
    return out;
}

// One cell as the file writes it: escaped, and quoted where the reader would otherwise take its
// first and last character for quotes, a key for a comment or a last cell's "\r" for a line end.
std::string Cell(std::string_view text, bool isKey) {
    const std::string escaped = Escape(text);
    const bool looksQuoted = escaped.size() >= 2 && escaped.front() == '"' && escaped.back() == '"';
    const bool looksLikeComment = isKey && !escaped.empty() && escaped.front() == '#';
    const bool endsInReturn = !escaped.empty() && escaped.back() == '\r';
    if (looksQuoted || looksLikeComment || endsInReturn) return '"' + escaped + '"';
    return escaped;
}

std::string Write(const vf::TranslationTable& table) {
    std::string out = "key\tko\tja\ten\n";
    for (const std::string& key : table.Keys()) {
        const vf::TranslationDataStruct row = table.GetTranslation(key);
        out += Cell(key, true) + '\t' + Cell(row.kor, false) + '\t' + Cell(row.jap, false) + '\t' +
               Cell(row.eng, false) + '\n';
    }
    return out;
}

bool ComplainsOfEncodingOnly(const vf::TranslationLoadError& error) {
    return error.message.find("UTF-8") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vf::TranslationTable::LoadResult loaded = vf::TranslationTable::Parse(text, "fuzz.tsv");
    const vf::TranslationTable& table = loaded.table;

    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const vf::TranslationLoadError& error : loaded.errors) {
        FUZZ_CHECK(error.file == "fuzz.tsv");
        FUZZ_CHECK(error.line >= 1 && error.line <= lines);
    }
    FUZZ_CHECK(table.size() == table.Keys().size());
    std::set<std::string_view> seen;
    for (const std::string& key : table.Keys()) {
        FUZZ_CHECK(!key.empty());
        FUZZ_CHECK(seen.insert(key).second);
        FUZZ_CHECK(table.Contains(key));
    }

    const vf::TranslationTable::LoadResult again = vf::TranslationTable::Parse(Write(table), "again.tsv");
    FUZZ_CHECK(again.table.Keys() == table.Keys());
    for (const std::string& key : table.Keys()) {
        FUZZ_CHECK(again.table.GetTranslation(key) == table.GetTranslation(key));
    }
    FUZZ_CHECK(std::all_of(again.errors.begin(), again.errors.end(), ComplainsOfEncodingOnly));
    return 0;
}

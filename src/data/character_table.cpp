/*
 * Turns the JSON text of the character table into rows and collects the problems it finds instead
 * of stopping at the first. LoadCharacterTable reads the file and passes its text to
 * ParseCharacterTable, which checks the root and has ReadRow build one row per array element.
 * ReadRow fetches the fields through a RowReader, which either fills the target or appends to the
 * shared error list. Problems of the whole file carry row -1, which is how IsReadable tells an
 * unusable table from one with faulty rows.
 */
#include "data/character_table.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/whole_file.h"

namespace vf {
namespace {

constexpr int valRareLowest = 0;
constexpr int valRareHighest = 3;

// Keeps references to the row and the error list and a view of the file name, so it must not
// outlive them; ReadRow uses it as a local.
class RowReader {
public:
    RowReader(const nlohmann::json& row, int index, std::string_view file,
              std::vector<CharacterTableError>& errors)
        : m_Row(row), m_Index(index), m_File(file), m_Errors(errors) {}

    // The id comes with each call because it is unknown until the "id" field has been read.
    void Fail(const std::string& message, const std::string& id) {
        m_Errors.push_back({std::string(m_File), m_Index, id, message});
    }

    // A required or optional text field; false when it was missing or of the wrong kind.
    bool Text(const char* key, std::string& out, bool required, const std::string& id) {
        const auto it = m_Row.find(key);
        if (it == m_Row.end()) {
            if (required) Fail(std::string("missing \"") + key + "\"", id);
            // For an absent optional field the result is true with `out` untouched, so true does
            // not mean that a value was read.
            return !required;
        }
        if (!it->is_string()) {
            Fail(std::string("\"") + key + "\" must be a string", id);
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    void Int(const char* key, int& out, int lowest, int highest, const std::string& id) {
        const auto it = m_Row.find(key);
        if (it == m_Row.end()) return Fail(std::string("missing \"") + key + "\"", id);
        if (!it->is_number_integer()) return Fail(std::string("\"") + key + "\" must be an integer", id);
        // Read as 64 bits so that 3000000000 is compared with the range before it is narrowed to
        // int.
        const auto value = it->get<long long>();
        if (value < lowest || value > highest) {
            return Fail(std::string("\"") + key + "\" is " + std::to_string(value) + ", outside " +
                            std::to_string(lowest) + ".." + std::to_string(highest),
                        id);
        }
        out = static_cast<int>(value);
    }

    void Bool(const char* key, bool& out, const std::string& id) {
        const auto it = m_Row.find(key);
        // An absent flag is no error and keeps its default.
        if (it == m_Row.end()) return;
        if (!it->is_boolean()) return Fail(std::string("\"") + key + "\" must be true or false", id);
        out = it->get<bool>();
    }

private:
    const nlohmann::json& m_Row;
    int m_Index;
    std::string_view m_File;
    std::vector<CharacterTableError>& m_Errors;
};

// "name" and "explain" are not listed, so a row that carries them is reported.
const std::set<std::string, std::less<>> kKnownFields = {
    "path", "id", "rare", "cost", "preview", "isDonateCharacter", "donateLink"};

SkinDataStruct ReadRow(const nlohmann::json& row, int index, std::string_view file,
                       std::set<std::string>& ids, std::vector<CharacterTableError>& errors) {
    SkinDataStruct data;
    RowReader reader(row, index, file, errors);
    if (!row.is_object()) {
        reader.Fail("a row must be a JSON object", "");
        return data;
    }
    // The id is read first so that the errors of the later fields can name it.
    if (reader.Text("id", data.id, true, "") && data.id.empty()) reader.Fail("\"id\" is empty", "");
    // Empty ids stay out of the set; otherwise a second row without an id would also be reported
    // as a duplicate. A row with a repeated id keeps it.
    if (!data.id.empty() && !ids.insert(data.id).second)
        reader.Fail("\"id\" is used by an earlier row", data.id);
    // The empty test must come before back(), which needs at least one character.
    if (reader.Text("path", data.path, true, data.id) && (data.path.empty() || data.path.back() != '/')) {
        reader.Fail("\"path\" must end in '/'", data.id);
    }
    reader.Int("rare", data.rare, valRareLowest, valRareHighest, data.id);
    reader.Int("cost", data.cost, 0, 1'000'000'000, data.id);
    if (reader.Text("preview", data.preview, true, data.id) && data.preview.empty()) {
        reader.Fail("\"preview\" is empty", data.id);
    }
    reader.Bool("isDonateCharacter", data.isDonateCharacter, data.id);
    reader.Text("donateLink", data.donateLink, false, data.id);
    // Runs after both fields are read. A donate character whose link is a number gets two errors,
    // one for the kind and one here.
    if (data.isDonateCharacter && data.donateLink.empty()) {
        reader.Fail("a donate character needs a \"donateLink\"", data.id);
    }
    // Catches misspelled keys: "prevew" gives this error as well as the one for the missing
    // "preview".
    for (const auto& [key, value] : row.items()) {
        if (!kKnownFields.contains(key)) reader.Fail("unknown field \"" + key + "\"", data.id);
    }
    return data;
}

}  // namespace

// Errors of single rows do not count, since those rows are kept with defaults.
bool CharacterTableLoad::IsReadable() const {
    if (rows.empty()) return false;
    for (const CharacterTableError& error : errors) {
        if (error.row < 0) return false;
    }
    return true;
}

std::string CharacterTableError::ToString() const {
    std::string text = file + ": ";
    // Row -1 drops the whole row part, and an empty id drops just the parentheses.
    if (row >= 0) text += "row " + std::to_string(row) + (id.empty() ? "" : " (" + id + ")") + ": ";
    return text + message;
}

CharacterTableLoad ParseCharacterTable(std::string_view contents, std::string_view fileName) {
    CharacterTableLoad load;
    const auto root =
        nlohmann::json::parse(contents.begin(), contents.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed JSON comes back as a discarded value, which has to be tested
    // here.
    if (root.is_discarded() || !root.is_array()) {
        load.errors.push_back({std::string(fileName), -1, "", "not a JSON array of character rows"});
        return load;
    }
    if (root.empty()) {
        load.errors.push_back({std::string(fileName), -1, "", "the table has no rows"});
        return load;
    }
    std::set<std::string> ids;
    load.rows.reserve(root.size());
    for (const auto& row : root) {
        // The size before the push is the row's index. It matches the position in the array
        // because ReadRow returns a row even for a faulty element.
        load.rows.push_back(ReadRow(row, static_cast<int>(load.rows.size()), fileName, ids, load.errors));
    }
    return load;
}

CharacterTableLoad LoadCharacterTable(const std::string& path) {
    const std::optional<std::string> contents = engine::ReadWholeFile(path);
    if (!contents) {
        CharacterTableLoad load;
        load.errors.push_back({path, -1, "", "the file cannot be read"});
        return load;
    }
    return ParseCharacterTable(*contents, path);
}

}  // namespace vf

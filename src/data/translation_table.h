#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vf {

// Language identifiers, in the numbering of the device's system-language query.
constexpr int valLanguageEnglish = 10;
constexpr int valLanguageJapanese = 22;
constexpr int valLanguageKorean = 23;

// One key's texts in the three languages the game ships.
struct TranslationDataStruct {
    TranslationDataStruct() = default;
    TranslationDataStruct(std::string k, std::string j, std::string e)
        : kor(std::move(k)), jap(std::move(j)), eng(std::move(e)) {}

    std::string kor;
    std::string jap;
    std::string eng;

    bool operator==(const TranslationDataStruct&) const = default;
};

// `str` without its first and last character when it is longer than two characters and both begins
// and ends with '"'; otherwise `str` unchanged. Spreadsheet exports wrap some cells in quotes.
std::string RemoveQuotes(std::string_view str);

// A translated text with every "{0}" replaced by value.
std::string FormatPlaceholder(std::string_view format, std::string_view value);

// The member of `data` shown in `language`: Japanese for 22, Korean for 23, English for any other.
const std::string& SelectLanguageText(const TranslationDataStruct& data, int language);

// The language after `language` when the player presses the language button:
// English -> Japanese, Korean -> English, anything else (Japanese, another system language) -> Korean.
int NextLanguage(int language);

// A content problem found while reading a table; `line` is 1-based (0 when the file could not be read).
struct TranslationLoadError {
    std::string file;
    int line = 0;
    std::string key;
    std::string message;

    // "file:line: message", the form editors and terminals link to.
    std::string ToString() const;
};

// The translation table: key -> texts, read from a tab-separated file with the columns
// key, ko, ja, en. See assets/data/translations.tsv for the format.
class TranslationTable {
public:
    struct LoadResult;

    // Reads `path`. A missing or unreadable file gives an empty table and one error.
    static LoadResult LoadFile(const std::string& path);
    // Parses file contents; `fileName` only labels the errors.
    static LoadResult Parse(std::string_view contents, std::string_view fileName);

    // Adds a row; false (and the table unchanged) when the key is already present.
    bool Add(std::string key, TranslationDataStruct data);

    bool Contains(std::string_view id) const;
    // The row's texts; for a missing key, a record whose three texts are all `id`.
    TranslationDataStruct GetTranslation(std::string_view id) const;
    // The text of `language` (Korean for 23, Japanese for 22, English otherwise); `id` when missing.
    std::string GetCurrentTranslation(std::string_view id, int language) const;

    // Keys in the order their rows appear in the file.
    const std::vector<std::string>& Keys() const { return m_Keys; }
    size_t size() const { return m_Keys.size(); }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    const TranslationDataStruct* Find(std::string_view id) const;

    std::unordered_map<std::string, TranslationDataStruct, KeyHash, std::equal_to<>> m_TranslationText;
    std::vector<std::string> m_Keys;
};

struct TranslationTable::LoadResult {
    TranslationTable table;
    std::vector<TranslationLoadError> errors;
};

}  // namespace vf

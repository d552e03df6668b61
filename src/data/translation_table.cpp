/*
 * Reads the tab-separated translation table and answers look-ups by key and language. Text goes
 * from LoadFile through Parse to a TableParser, which takes it line by line, splits each row into
 * cells, cleans them and adds the row to the table. Content problems are collected beside the
 * table instead of ending the read, so a bad row costs at most itself. Look-ups by text fall back
 * to the id, which makes a missing key visible on screen without a crash.
 */
#include "data/translation_table.h"

#include <optional>
#include <string>

#include "engine/utf8.h"
#include "engine/whole_file.h"

namespace vf {

namespace {

constexpr std::string_view kHeader = "key\tko\tja\ten";
constexpr size_t kColumnCount = 4;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The cells are views into `line`, so they last only as long as the file contents. A line with n
// tabs gives n + 1 cells, and an empty line gives one empty cell; the result is never empty, which
// lets ReadRow use cells[0] before it checks the count.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Replaces \n, \t and \\ by the characters they stand for. Any other backslash sequence is kept as
// written and reported through `badEscape`.
std::string Unescape(std::string_view cell, bool& badEscape) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            out.push_back(cell[i]);
            continue;
        }
        // A backslash that ends the cell is paired with '\0', which matches no escape, so it is
        // kept and reported.
        const char next = i + 1 < cell.size() ? cell[i + 1] : '\0';
        if (next == 'n' || next == 't' || next == '\\') {
            out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : '\\');
            // Skips the character just used. Two backslashes followed by n therefore give one
            // backslash and an n, not a line break.
            ++i;
        } else {
            // Only the backslash is consumed; the character after it goes through the loop as
            // ordinary text, so \q stays \q.
            out.push_back('\\');
            badEscape = true;
        }
    }
    return out;
}

bool IsUtf8(std::string_view text) {
    std::vector<char32_t> ignored;
    return engine::DecodeUtf8(text, ignored);
}

// Reads one file's rows into a table, collecting content errors.
class TableParser {
public:
    // Keeps only a view of the name, so the caller's string must outlive the parser.
    explicit TableParser(std::string_view fileName) : m_FileName(fileName) {}

    // Moves the result out at the end, so a parser serves for one call.
    TranslationTable::LoadResult Run(std::string_view contents) {
        // A byte order mark left in place would become part of the first line and make the header
        // comparison fail.
        if (contents.starts_with(kUtf8Bom)) contents.remove_prefix(kUtf8Bom.size());
        int lineNumber = 0;
        size_t start = 0;
        // With <= the text after the last newline is read as a line too. For "a\nb" (size 3)
        // `start` is 0, then 2, then 4, which ends the loop. A final newline yields one more empty
        // line, which ReadLine ignores.
        while (start <= contents.size()) {
            size_t end = contents.find('\n', start);
            if (end == std::string_view::npos) end = contents.size();
            std::string_view line = contents.substr(start, end - start);
            // In a file with CRLF line ends the '\r' would otherwise stay in the last cell and the
            // header would not match.
            if (line.ends_with('\r')) line.remove_suffix(1);
            ++lineNumber;
            ReadLine(line, lineNumber);
            start = end + 1;
        }
        return std::move(m_Result);
    }

private:
    void ReadLine(std::string_view line, int lineNumber) {
        if (line.empty() || line.front() == '#') return;
        if (!m_SeenHeader) {
            // Set before the comparison, so only the first line that is neither empty nor a
            // comment is tested as a header. If it does not match, it is reported once and read as
            // data, so that its texts are not lost.
            m_SeenHeader = true;
            if (line == kHeader) return;
            Report(lineNumber, "",
                   "expected the header row key<TAB>ko<TAB>ja<TAB>en; reading this row as data");
        }
        ReadRow(line, lineNumber);
    }

    void ReadRow(std::string_view line, int lineNumber) {
        const std::vector<std::string_view> cells = SplitCells(line);
        bool badEscape = false;
        // The key is cleaned before the column count is checked so that the error can name it.
        // Splitting has already happened, so a raw tab inside quotes still ends a cell; a tab
        // within a text has to be written as \t.
        std::string key = Unescape(RemoveQuotes(cells[0]), badEscape);
        if (cells.size() != kColumnCount) {
            Report(lineNumber, key,
                   "expected 4 tab-separated columns (key, ko, ja, en) but found " +
                       std::to_string(cells.size()) + "; row skipped");
            return;
        }
        if (key.empty()) {
            Report(lineNumber, key, "empty key; row skipped");
            return;
        }
        TranslationDataStruct data(Unescape(RemoveQuotes(cells[1]), badEscape),
                                   Unescape(RemoveQuotes(cells[2]), badEscape),
                                   Unescape(RemoveQuotes(cells[3]), badEscape));
        // One flag covers all four cells, so a row gets a single report however many bad escapes
        // it has. This and the UTF-8 check only report; the row goes on.
        if (badEscape) {
            Report(lineNumber, key, "unknown backslash escape (use \\n, \\t or \\\\); kept as written");
        }
        if (!IsUtf8(key) || !IsUtf8(data.kor) || !IsUtf8(data.jap) || !IsUtf8(data.eng)) {
            Report(lineNumber, key, "text is not valid UTF-8");
        }
        // Remembers the line of each accepted key so that a duplicate can point to it. Rows
        // skipped above never get here, so a malformed row does not block a later good one with
        // the same key.
        const auto [first, inserted] = m_FirstLine.try_emplace(key, lineNumber);
        if (!inserted) {
            Report(lineNumber, key,
                   "duplicate key \"" + key + "\" (first on line " + std::to_string(first->second) +
                       "); the first row is kept");
            return;
        }
        m_Result.table.Add(std::move(key), std::move(data));
    }

    void Report(int lineNumber, std::string key, std::string message) {
        m_Result.errors.push_back(
            TranslationLoadError{std::string(m_FileName), lineNumber, std::move(key), std::move(message)});
    }

    std::string_view m_FileName;
    bool m_SeenHeader = false;
    std::unordered_map<std::string, int> m_FirstLine;
    TranslationTable::LoadResult m_Result;
};

}  // namespace

std::string RemoveQuotes(std::string_view str) {
    if (str.size() > 2 && str.front() == '"' && str.back() == '"')
        return std::string(str.substr(1, str.size() - 2));
    return std::string(str);
}

// Returns a reference into `data`, which must outlive its use.
const std::string& SelectLanguageText(const TranslationDataStruct& data, int language) {
    if (language == valLanguageJapanese) return data.jap;
    if (language == valLanguageKorean) return data.kor;
    return data.eng;
}

// Repeated calls cycle 10 -> 22 -> 23 -> 10; an unknown value enters the cycle at 23.
int NextLanguage(int language) {
    if (language == valLanguageEnglish) return valLanguageJapanese;
    if (language == valLanguageKorean) return valLanguageEnglish;
    return valLanguageKorean;
}

std::string TranslationLoadError::ToString() const {
    std::string text = file + ":" + std::to_string(line) + ": ";
    if (!key.empty()) text += "[" + key + "] ";
    return text + message;
}

TranslationTable::LoadResult TranslationTable::LoadFile(const std::string& path) {
    const std::optional<std::string> contents = engine::ReadWholeFile(path);
    if (!contents) {
        LoadResult result;
        result.errors.push_back(TranslationLoadError{path, 0, "", "cannot read the translation table"});
        return result;
    }
    return Parse(*contents, path);
}

TranslationTable::LoadResult TranslationTable::Parse(std::string_view contents, std::string_view fileName) {
    return TableParser(fileName).Run(contents);
}

bool TranslationTable::Add(std::string key, TranslationDataStruct data) {
    if (Contains(key)) return false;
    // Both containers must hold the same keys: the vector keeps the order, the map serves
    // look-ups. The key is copied here before the next line moves it away.
    m_Keys.push_back(key);
    m_TranslationText.emplace(std::move(key), std::move(data));
    return true;
}

// The transparent hash and comparison let a string_view be looked up without building a
// std::string. The table owns the record behind the pointer.
const TranslationDataStruct* TranslationTable::Find(std::string_view id) const {
    const auto found = m_TranslationText.find(id);
    return found == m_TranslationText.end() ? nullptr : &found->second;
}

bool TranslationTable::Contains(std::string_view id) const {
    return Find(id) != nullptr;
}

TranslationDataStruct TranslationTable::GetTranslation(std::string_view id) const {
    if (const TranslationDataStruct* data = Find(id)) return *data;
    const std::string text(id);
    return TranslationDataStruct(text, text, text);
}

std::string TranslationTable::GetCurrentTranslation(std::string_view id, int language) const {
    const TranslationDataStruct* data = Find(id);
    if (data == nullptr) return std::string(id);
    if (language == valLanguageKorean) return data->kor;
    if (language == valLanguageJapanese) return data->jap;
    return data->eng;
}

std::string FormatPlaceholder(std::string_view format, std::string_view value) {
    constexpr std::string_view kPlaceholder = "{0}";
    std::string out;
    out.reserve(format.size() + value.size());
    std::size_t from = 0;
    for (std::size_t at = format.find(kPlaceholder); at != std::string_view::npos;
         at = format.find(kPlaceholder, from)) {
        out.append(format.substr(from, at - from));
        out.append(value);
        // The search goes on in `format` behind the placeholder and never looks at inserted text,
        // so a value that itself contains "{0}" is not expanded again. "{0}/{0}" with "5" gives
        // "5/5".
        from = at + kPlaceholder.size();
    }
    out.append(format.substr(from));
    return out;
}

}  // namespace vf

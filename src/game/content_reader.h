#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vf {

// A problem in a content file: the file, the entry it concerns (a pattern, a table row, a layer)
// and what is wrong. The entry is skipped or replaced by a fallback; nothing throws.
struct ContentError {
    std::string file;
    std::string entry;
    std::string message;

    // "file: entry: message".
    std::string ToString() const;
};

// Reads the fields of one JSON object of a content file, remembering the first problem: unknown
// fields, missing required fields and fields of the wrong type.
class FieldReader {
public:
    FieldReader(const nlohmann::json& object, std::initializer_list<std::string_view> known);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Records a problem found by the caller (only the first one is kept).
    void Fail(std::string message);

    void Number(const char* key, float& out, bool required);
    void Int(const char* key, int& out, bool required);
    void String(const char* key, std::string& out, bool required);
    // The array at key, or an empty array when it is absent (and not required).
    const nlohmann::json& Array(const char* key, bool required);

private:
    const nlohmann::json* Find(const char* key, bool required);

    const nlohmann::json& object_;
    std::string error_;
};

// Parses a whole file's text; on a syntax error gives a discarded value and records the error.
nlohmann::json ParseContentJson(std::string_view contents, const std::string& fileName,
                                std::vector<ContentError>& errors);
// Reads a file's text; false (and an error) when it cannot be read.
bool ReadContentFile(const std::string& path, std::string& contents, std::vector<ContentError>& errors);

}  // namespace vf

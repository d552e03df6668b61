/*
 * Reads content files in stages: file to text, text to JSON, then objects field by field, with
 * problems collected as data. A FieldReader is made for one object, its typed readers are called,
 * and ok() is checked at the end. A reader that finds a field absent or unfit leaves its output
 * untouched, so the caller's default stands. The object is held by reference and must outlive the
 * reader.
 */
#include "game/content_reader.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace vf {
namespace {

// A static value, because Array returns a reference that must stay valid after the call.
const nlohmann::json& EmptyArray() {
    static const nlohmann::json kEmpty = nlohmann::json::array();
    return kEmpty;
}

}  // namespace

std::string ContentError::ToString() const {
    return file + ": " + entry + ": " + message;
}

FieldReader::FieldReader(const nlohmann::json& object, std::initializer_list<std::string_view> known)
    : object_(object) {
    if (!object_.is_object()) {
        Fail("is not an object");
        return;
    }
    for (const auto& item : object_.items()) {
        bool isKnown = false;
        for (std::string_view k : known) isKnown = isKnown || item.key() == k;
        // A misspelt optional field is caught here, as Find would only see it as absent.
        if (!isKnown) Fail("unknown field '" + item.key() + "'");
    }
}

void FieldReader::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
}

const nlohmann::json* FieldReader::Find(const char* key, bool required) {
    // The constructor has already recorded this problem, so no second message is needed.
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end()) {
        if (required) Fail(std::string("missing field '") + key + "'");
        return nullptr;
    }
    return &*it;
}

void FieldReader::Number(const char* key, float& out, bool required) {
    const nlohmann::json* v = Find(key, required);
    if (v == nullptr) return;
    if (!v->is_number()) {
        Fail(std::string("field '") + key + "' is not a number");
        return;
    }
    // A number too large for a float would read as infinity (an endless height, a delay that never
    // ends).
    const double value = v->get<double>();
    // Floats end near 3.4e38, so 1e39 and -1e39 are both refused.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        Fail(std::string("field '") + key + "' is " + v->dump() + ", beyond the range of a number here");
        return;
    }
    out = static_cast<float>(value);
}

void FieldReader::Int(const char* key, int& out, bool required) {
    const nlohmann::json* v = Find(key, required);
    if (v == nullptr) return;
    // 5.0 is refused too, since the JSON library stores it as a floating-point number.
    if (!v->is_number_integer()) {
        Fail(std::string("field '") + key + "' is not a whole number");
        return;
    }
    // Read in 64 bits and refused beyond int: 2^32 + 1 must not wrap to 1.
    const bool tooLarge =
        v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()};
    // This wraps for values from 2^63 up: 2^64 - 1 would become -1 and pass the range test, hence
    // tooLarge.
    const auto value = v->get<std::int64_t>();
    if (tooLarge || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Fail(std::string("field '") + key + "' is " + v->dump() +
             ", beyond the range of a whole number here");
        return;
    }
    out = static_cast<int>(value);
}

void FieldReader::String(const char* key, std::string& out, bool required) {
    const nlohmann::json* v = Find(key, required);
    if (v == nullptr) return;
    if (!v->is_string()) {
        Fail(std::string("field '") + key + "' is not a text");
        return;
    }
    out = v->get<std::string>();
}

// On failure an empty list comes back, so callers can loop without a check of their own.
const nlohmann::json& FieldReader::Array(const char* key, bool required) {
    const nlohmann::json* v = Find(key, required);
    if (v == nullptr) return EmptyArray();
    if (!v->is_array()) {
        Fail(std::string("field '") + key + "' is not a list");
        return EmptyArray();
    }
    return *v;
}

nlohmann::json ParseContentJson(std::string_view contents, const std::string& fileName,
                                std::vector<ContentError>& errors) {
    nlohmann::json parsed = nlohmann::json::parse(contents.begin(), contents.end(), nullptr, false);
    if (parsed.is_discarded()) errors.push_back({fileName, "file", "is not valid JSON"});
    return parsed;
}

bool ReadContentFile(const std::string& path, std::string& contents, std::vector<ContentError>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path, "file", "cannot be opened"});
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit of buffer, not the bad bit of in, so it counts as read and
    // gives an empty text.
    if (in.bad()) {
        errors.push_back({path, "file", "cannot be read"});
        return false;
    }
    contents = buffer.str();
    return true;
}

}  // namespace vf

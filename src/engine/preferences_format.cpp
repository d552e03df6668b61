/*
 * Turns preference entries into JSON text and back. Each value is written as a one-letter type tag
 * beside the value itself, and on reading the tag picks the decoder that checks type and range.
 * Parsing, document shape and single entries are checked in that order, so a fault is reported at
 * the first level where it shows.
 */
#include "engine/preferences_format.h"

#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;

json EncodeFloat(float value) {
    // JSON has no literal for NaN or infinity and the library would dump null, which DecodeFloat
    // refuses, so these travel as strings.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return static_cast<double>(value);  // exact; written with enough digits to read back exactly
}

json EncodeValue(const PreferenceValue& value) {
    // A braced list of pairs that each start with a string becomes a JSON object, here {"t": "i",
    // "v": 5} for 5.
    if (const auto* i = std::get_if<std::int32_t>(&value)) return {{"t", "i"}, {"v", *i}};
    if (const auto* f = std::get_if<float>(&value)) return {{"t", "f"}, {"v", EncodeFloat(*f)}};
    return {{"t", "s"}, {"v", std::get<std::string>(value)}};
}

bool DecodeInt(const json& v, PreferenceValue& out) {
    // The parser stores non-negative integers as unsigned, and is_number_integer() accepts those
    // too, so this case must come first: read as int64, 18446744073709551615 would wrap to -1 and
    // pass the range check.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    // A number written with a fraction, such as 1.0, is refused rather than truncated.
    if (!v.is_number_integer()) return false;
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(i);
    return true;
}

bool DecodeFloat(const json& v, PreferenceValue& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The range is checked before the cast, because converting a double beyond float's range is
    // undefined; 1e39 is refused. The negated comparison also refuses a NaN.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

bool DecodeEntry(const json& entry, PreferenceValue& out) {
    if (!entry.is_object()) return false;
    const auto t = entry.find("t");
    const auto v = entry.find("v");
    if (t == entry.end() || v == entry.end() || !t->is_string()) return false;
    const auto& type = t->get_ref<const std::string&>();
    if (type == "i") return DecodeInt(*v, out);
    if (type == "f") return DecodeFloat(*v, out);
    if (type == "s" && v->is_string()) {
        out = v->get<std::string>();
        return true;
    }
    return false;
}

bool DecodeDocument(const json& doc, PreferenceEntries& entries, std::string& error,
                    std::vector<std::string>* skipped) {
    if (!doc.is_object()) {
        error = "the top level is not a JSON object";
        return false;
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kFormatVersion) {
        error = "\"version\" is missing or not 1";
        return false;
    }
    const auto list = doc.find("entries");
    if (list == doc.end() || !list->is_object()) {
        error = "\"entries\" is missing or not an object";
        return false;
    }
    for (const auto& [key, entry] : list->items()) {
        PreferenceValue value;
        if (!DecodeEntry(entry, value)) {
            error = "entry \"" + key + "\" is not {\"t\": \"i\"|\"f\"|\"s\", \"v\": <value of that type>}";
            if (!skipped) return false;
            // The message is moved into the list, then cleared so that a skipped entry leaves no
            // error behind when the document as a whole succeeds.
            skipped->push_back(std::move(error));
            error.clear();
            continue;
        }
        entries.emplace(key, std::move(value));
    }
    return true;
}

}  // namespace

bool SamePreferenceValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) {
        // Compared with ==, a stored NaN would never equal itself and each repeated set would mark
        // the store changed.
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

std::string EncodePreferences(const PreferenceEntries& entries) {
    json list = json::object();
    for (const auto& [key, value] : entries) list[key] = EncodeValue(value);
    const json doc = {{"version", kFormatVersion}, {"entries", std::move(list)}};
    // The replace handler writes U+FFFD for invalid UTF-8, where the default one would throw.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool DecodePreferences(std::string_view text, PreferenceEntries& entries, std::string& error,
                       std::vector<std::string>* skipped) {
    entries.clear();
    const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "the text is not valid JSON (truncated or garbled)";
        return false;
    }
    if (!DecodeDocument(doc, entries, error, skipped)) {
        // Without a skipped list, a bad entry stops the loop after earlier ones were already
        // added; they are dropped here.
        entries.clear();
        return false;
    }
    return true;
}

}  // namespace engine

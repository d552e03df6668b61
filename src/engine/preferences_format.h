#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The values and the file format of the preferences store (documented in preferences.h).
using PreferenceValue = std::variant<std::int32_t, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

// True when both hold the same type and the same value; floats compare bit for bit, so that
// -0 differs from 0 and a NaN equals itself.
bool SamePreferenceValue(const PreferenceValue& a, const PreferenceValue& b);

// The file text for `entries`. Never throws.
std::string EncodePreferences(const PreferenceEntries& entries);

// Reads a file text into `entries`. On a damaged text returns false, leaves `entries` empty
// and puts into `error` what is wrong, naming the entry where there is one.
// With `skipped`, an entry that does not read (a value of the wrong type, a float out of range)
// costs that entry alone: it is left out, named in `skipped`, and the rest of the file is read.
bool DecodePreferences(std::string_view text, PreferenceEntries& entries, std::string& error,
                       std::vector<std::string>* skipped = nullptr);

}  // namespace engine

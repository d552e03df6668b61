#pragma once

#include <string>
#include <string_view>

namespace vf {

// UTF-8 <-> UTF-16 conversions used by the save data. Every function is total: a bad
// sequence becomes U+FFFD, one per maximal ill-formed subpart (the Unicode recommended
// practice), so no input is refused and the valid parts are kept as they are.

// Returns `bytes` with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string RepairUtf8(std::string_view bytes);

std::u16string Utf8ToUtf16(std::string_view bytes);

// A lone surrogate code unit is written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace vf

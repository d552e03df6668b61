#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vf {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Strict decoding: the length is a multiple of 4, only alphabet characters appear before
// at most two trailing "=", and the unused bits of the last group are zero. Anything else
// (whitespace and line breaks included) gives no value.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace vf

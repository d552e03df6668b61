#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vf {

// Fixed masks for callers that want one. No game code relies on their values.
inline constexpr std::int32_t valDefaultSecureIntKey = 0x5A3C96E1;
inline constexpr char16_t valDefaultSecureStringKey = u'\x6B5D';

// `number` XOR `key`.
std::int32_t XORSecureInt(std::int32_t number, std::int32_t key);

// Every UTF-16 code unit of `text` XOR `key`; the result has the same length, and applying
// it twice with the same key gives the input back.
std::u16string XORSecureString(std::u16string_view text, char16_t key);

}  // namespace vf

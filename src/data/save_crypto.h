#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace vf {

// What can go wrong when reading a stored record back.
enum class CipherError {
    BadBase64,   // the stored text is not valid Base64
    BadLength,   // the enciphered bytes are not a positive multiple of the 16-byte block
    BadPadding,  // the last block does not end in valid PKCS#7 padding (wrong key, damaged data)
};

const char* CipherErrorName(CipherError error);

inline constexpr std::size_t kAesKeyBytes = 32;
inline constexpr std::size_t kAesBlockBytes = 16;

using AesKey = std::array<std::uint8_t, kAesKeyBytes>;
using AesIv = std::array<std::uint8_t, kAesBlockBytes>;

// PBKDF2 (RFC 2898) with HMAC-SHA1; writes `out.size()` bytes of the derivation stream.
void Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                    std::span<std::uint8_t> out);

enum class CbcPadding { Pkcs7, None };

// AES-256-CBC in one pass. With CbcPadding::None the input must be whole blocks.
// Enciphering whole-block input cannot fail.
Result<std::vector<std::uint8_t>, CipherError> AesCbcEncipher(const AesKey& key, const AesIv& iv,
                                                              std::span<const std::uint8_t> plain,
                                                              CbcPadding padding);
Result<std::vector<std::uint8_t>, CipherError> AesCbcDecipher(const AesKey& key, const AesIv& iv,
                                                              std::span<const std::uint8_t> enciphered,
                                                              CbcPadding padding);

}  // namespace vf

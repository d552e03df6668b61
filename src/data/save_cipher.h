#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/save_crypto.h"

namespace vf {

struct SaveCipherSettings;

// The cipher of the stored player record: a key and IV derived once from a password and a
// salt (PBKDF2-HMAC-SHA1, 1000 iterations, one 48-byte stream: key = bytes 0-31, IV =
// bytes 32-47), AES-256-CBC with PKCS#7, and standard Base64 for the stored text.
// There is no header or tag: equal plain texts give equal stored texts.
class SaveCipher {
public:
    static constexpr int valIterations = 1000;
    static constexpr int valKeySize = 256;    // bits
    static constexpr int valBlockSize = 128;  // bits

    SaveCipher(std::string_view password, std::span<const std::uint8_t> salt);
    explicit SaveCipher(const SaveCipherSettings& settings);

    // Derives the key material unless it is present. Every other operation calls it first.
    void AESSecureInit();

    // The stored text: Base64 of the encipherment of the UTF-8 bytes of `input`.
    std::string AESEncrypt(std::string_view input);
    std::vector<std::uint8_t> AESEncrypt(std::span<const std::uint8_t> bytesToBeEncrypted);

    // The plain text of a stored text. Deciphered bytes that are not valid UTF-8 come back
    // with U+FFFD in place of each bad sequence.
    Result<std::string, CipherError> AESDecrypt(std::string_view input);
    Result<std::vector<std::uint8_t>, CipherError> AESDecrypt(
        std::span<const std::uint8_t> bytesToBeDecrypted);

    const AesKey& Keys();
    const AesIv& Iv();

private:
    std::string m_Password;
    std::vector<std::uint8_t> m_Salt;
    AesKey m_Keys{};
    AesIv m_Iv{};
    bool m_HasKeys = false;
};

}  // namespace vf

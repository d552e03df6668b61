/*
 * Turns the player record's text into stored text and back. Writing goes from UTF-8 bytes through
 * AES-CBC to Base64; reading undoes those steps in reverse order and stops at the first one that
 * fails. The text overloads wrap the byte overloads, and both use one key and IV, which the object
 * derives on first use and then holds.
 */
#include "data/save_cipher.h"

#include <algorithm>
#include <array>

#include "data/base64.h"
#include "data/save_cipher_settings.h"
#include "data/utf.h"

namespace vf {
namespace {

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The cipher states its sizes in bits and the crypto layer in bytes: 256 / 8 = 32 and 128 / 8 =
// 16.
static_assert(SaveCipher::valKeySize / 8 == kAesKeyBytes && SaveCipher::valBlockSize / 8 == kAesBlockBytes);

SaveCipher::SaveCipher(std::string_view password, std::span<const std::uint8_t> salt)
    : m_Password(password), m_Salt(salt.begin(), salt.end()) {}

SaveCipher::SaveCipher(const SaveCipherSettings& settings) : SaveCipher(settings.password, settings.salt) {}

void SaveCipher::AESSecureInit() {
    // Password and salt are set only at construction, so the derived values stay right and the
    // slow derivation need not run again.
    if (m_HasKeys) return;
    std::array<std::uint8_t, kAesKeyBytes + kAesBlockBytes> stream{};
    Pbkdf2HmacSha1(m_Password, m_Salt, valIterations, stream);
    std::copy(stream.begin(), stream.begin() + kAesKeyBytes, m_Keys.begin());
    std::copy(stream.begin() + kAesKeyBytes, stream.end(), m_Iv.begin());
    m_HasKeys = true;
}

std::string SaveCipher::AESEncrypt(std::string_view input) {
    return Base64Encode(AESEncrypt(AsBytes(input)));
}

std::vector<std::uint8_t> SaveCipher::AESEncrypt(std::span<const std::uint8_t> bytesToBeEncrypted) {
    AESSecureInit();
    // With PKCS#7 every input length is accepted, so this always holds a value.
    return AesCbcEncipher(m_Keys, m_Iv, bytesToBeEncrypted, CbcPadding::Pkcs7).Value();
}

Result<std::string, CipherError> SaveCipher::AESDecrypt(std::string_view input) {
    AESSecureInit();
    const auto enciphered = Base64Decode(input);
    if (!enciphered) return Failure{CipherError::BadBase64};
    auto plain = AESDecrypt(std::span<const std::uint8_t>(*enciphered));
    if (!plain) return Failure{plain.Error()};
    const auto& bytes = plain.Value();
    // Repairing instead of refusing means that only Base64, length and padding can make a read
    // fail. The view borrows from `plain`, while the returned string owns its bytes.
    return RepairUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Result<std::vector<std::uint8_t>, CipherError> SaveCipher::AESDecrypt(
    std::span<const std::uint8_t> bytesToBeDecrypted) {
    AESSecureInit();
    return AesCbcDecipher(m_Keys, m_Iv, bytesToBeDecrypted, CbcPadding::Pkcs7);
}

const AesKey& SaveCipher::Keys() {
    AESSecureInit();
    return m_Keys;
}

const AesIv& SaveCipher::Iv() {
    AESSecureInit();
    return m_Iv;
}

}  // namespace vf

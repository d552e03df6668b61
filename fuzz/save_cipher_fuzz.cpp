// The save cipher and its padding: enciphered bytes that decipher re-encipher to the same bytes
// (the cipher has a fixed key and IV), any bytes survive an encipher and decipher, and a failure
// is one of the documented errors.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "data/save_crypto.h"
#include "fuzz_check.h"

namespace {

vf::SaveCipher& Cipher() {
    static vf::SaveCipher cipher(vf::SaveCipherSettings::Default());
    cipher.AESSecureInit();
    return cipher;
}

bool Same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vf::SaveCipher& cipher = Cipher();
    const std::span<const std::uint8_t> bytes(data, size);

    const auto plain = cipher.AESDecrypt(bytes);
    if (plain) {
        FUZZ_CHECK(size > 0 && size % vf::kAesBlockBytes == 0);
        FUZZ_CHECK(plain.Value().size() < size && plain.Value().size() + vf::kAesBlockBytes >= size);
        FUZZ_CHECK(Same(cipher.AESEncrypt(plain.Value()), bytes));
    } else {
        const vf::CipherError e = plain.Error();
        FUZZ_CHECK(e == vf::CipherError::BadLength || e == vf::CipherError::BadPadding);
        FUZZ_CHECK(e != vf::CipherError::BadLength || size == 0 || size % vf::kAesBlockBytes != 0);
    }

    const std::vector<std::uint8_t> enciphered = cipher.AESEncrypt(bytes);
    FUZZ_CHECK(enciphered.size() % vf::kAesBlockBytes == 0 && enciphered.size() > size);
    const auto back = cipher.AESDecrypt(enciphered);
    FUZZ_CHECK(back && Same(back.Value(), bytes));

    // Without padding, whole blocks go through unchanged in length and come back as they were.
    const std::size_t whole = size - size % vf::kAesBlockBytes;
    if (whole == 0) return 0;
    const auto raw = vf::AesCbcEncipher(cipher.Keys(), cipher.Iv(), bytes.first(whole), vf::CbcPadding::None);
    FUZZ_CHECK(raw && raw.Value().size() == whole);
    const auto rawBack = vf::AesCbcDecipher(cipher.Keys(), cipher.Iv(), raw.Value(), vf::CbcPadding::None);
    FUZZ_CHECK(rawBack && Same(rawBack.Value(), bytes.first(whole)));
    return 0;
}

/*
 * Wraps OpenSSL's PBKDF2 and AES-256-CBC behind spans and Result. Enciphering and deciphering
 * share RunCbc, which differs between them only by a flag. Failures are split in two: those that
 * depend on the data come back as a CipherError, while a failed set-up, update or derivation call
 * prints its name and aborts.
 */
#include "data/save_crypto.h"

#include <openssl/evp.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vf {
namespace {

// Lets the unique_ptr free the context on every return from RunCbc, the failure return included.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// OpenSSL refuses the set-up only when it cannot allocate; the game cannot go on then.
[[noreturn]] void CryptoSetupFailed(const char* what) {
    std::fprintf(stderr, "vinefall: OpenSSL failed in %s\n", what);
    std::abort();
}

// OpenSSL takes lengths as int. The limit stays one block below INT32_MAX because the output can
// be up to 16 bytes longer than the input and its length must fit an int too.
int ToInt(std::size_t size) {
    assert(size <= static_cast<std::size_t>(INT32_MAX) - kAesBlockBytes);
    return static_cast<int>(size);
}

Result<std::vector<std::uint8_t>, CipherError> RunCbc(const AesKey& key, const AesIv& iv,
                                                      std::span<const std::uint8_t> input, CbcPadding padding,
                                                      bool encipher) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) CryptoSetupFailed("EVP_CIPHER_CTX_new");
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                          encipher ? 1 : 0) != 1) {
        CryptoSetupFailed("EVP_CipherInit_ex");
    }
    // OpenSSL pads by default, so CbcPadding::None has to switch it off, and this must happen
    // before any data goes in.
    EVP_CIPHER_CTX_set_padding(context.get(), padding == CbcPadding::Pkcs7 ? 1 : 0);

    // PKCS#7 adds 1 to 16 bytes, so one spare block is enough: 20 bytes of input become 32, and 16
    // bytes also become 32.
    std::vector<std::uint8_t> out(input.size() + kAesBlockBytes);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(), ToInt(input.size())) != 1) {
        CryptoSetupFailed("EVP_CipherUpdate");
    }
    int finalWritten = 0;
    // Enciphering writes the padded last block here. Deciphering with padding holds the last block
    // back until this call, which checks the padding and strips it.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
        // Without padding the input was not whole blocks; with padding only the
        // decipherment can end here, on a last block whose padding is wrong.
        return Failure{padding == CbcPadding::None ? CipherError::BadLength : CipherError::BadPadding};
    }
    // Cuts the buffer to the bytes really written. Deciphering 32 bytes that hold a 20-byte text
    // starts with a buffer of 48, gets 16 from the update and 4 from the final call, and ends at
    // 20.
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return out;
}

}  // namespace

const char* CipherErrorName(CipherError error) {
    switch (error) {
        case CipherError::BadBase64:
            return "the text is not valid Base64";
        case CipherError::BadLength:
            return "the enciphered data is not a whole number of blocks";
        case CipherError::BadPadding:
            return "the enciphered data has bad padding (wrong key or damaged data)";
    }
    // Reached only by a value outside the enum. The switch has no default label, so compilers can
    // warn when a new enumerator is not handled.
    return "unknown cipher error";
}

void Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                    std::span<std::uint8_t> out) {
    assert(iterations > 0);
    if (PKCS5_PBKDF2_HMAC(password.data(), ToInt(password.size()), salt.data(), ToInt(salt.size()),
                          iterations, EVP_sha1(), ToInt(out.size()), out.data()) != 1) {
        CryptoSetupFailed("PKCS5_PBKDF2_HMAC");
    }
}

Result<std::vector<std::uint8_t>, CipherError> AesCbcEncipher(const AesKey& key, const AesIv& iv,
                                                              std::span<const std::uint8_t> plain,
                                                              CbcPadding padding) {
    return RunCbc(key, iv, plain, padding, true);
}

Result<std::vector<std::uint8_t>, CipherError> AesCbcDecipher(const AesKey& key, const AesIv& iv,
                                                              std::span<const std::uint8_t> enciphered,
                                                              CbcPadding padding) {
    // Even an empty text enciphers to one full block of padding, so padded data is never empty.
    // Without this check RunCbc would report a broken length as BadPadding when padding is on.
    if (enciphered.empty() || enciphered.size() % kAesBlockBytes != 0) return Failure{CipherError::BadLength};
    return RunCbc(key, iv, enciphered, padding, false);
}

}  // namespace vf

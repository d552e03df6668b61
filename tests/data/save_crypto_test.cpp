/*
 * Runs the key derivation and the AES-CBC functions against published test vectors, then checks
 * the padding and length rules those vectors leave out. Pbkdf2HmacSha1 fills a buffer of the
 * caller's size, while the AES functions return a result holding either the bytes or a
 * CipherError. AesCbcNist gives each of its tests a fresh key, IV, plain text and matching
 * enciphered text. The padding mode is chosen per call, which lets a test encipher a badly padded
 * block with None and then decipher it with Pkcs7.
 */
#include "data/save_crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/test_bytes.h"

namespace vf {
namespace {

using test::Bytes;
using test::FromHex;

// Password and salt are std::string so that they can hold a nul byte.
struct Pbkdf2Case {
    std::string password;
    std::string salt;
    int iterations;
    std::string derivedHex;
};

// RFC 6070, without the 16777216-iteration vector.
TEST(Pbkdf2HmacSha1, MatchesRfc6070) {
    // One SHA-1 block is 20 bytes. The fourth case asks for 25, so it needs a second block cut
    // short, and the last asks for 16, so it cuts the first. The explicit lengths 9 and 5 keep
    // what follows the nul.
    const Pbkdf2Case cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        const auto expected = FromHex(c.derivedHex);
        // The size of the buffer tells the function how many bytes to derive, so it has to be set
        // before the call.
        std::vector<std::uint8_t> derived(expected.size());
        Pbkdf2HmacSha1(c.password, Bytes(c.salt), c.iterations, derived);
        EXPECT_EQ(derived, expected) << c.password << " / " << c.iterations;
    }
}

// NIST SP 800-38A, F.2.5 (encrypt) and F.2.6 (decrypt), CBC-AES256.
class AesCbcNist : public ::testing::Test {
protected:
    AesKey key{};
    AesIv iv{};
    // Four whole blocks, 64 bytes. Without padding the enciphered text has the same length.
    std::vector<std::uint8_t> plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    std::vector<std::uint8_t> enciphered = FromHex(
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

    // The hex strings give 32 and 16 bytes, exactly the sizes of the arrays; a longer string would
    // make the copy run past the end.
    void SetUp() override {
        const auto k = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
        const auto v = FromHex("000102030405060708090a0b0c0d0e0f");
        std::copy(k.begin(), k.end(), key.begin());
        std::copy(v.begin(), v.end(), iv.begin());
    }
};

TEST_F(AesCbcNist, EnciphersF25) {
    const auto out = AesCbcEncipher(key, iv, plain, CbcPadding::None);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.Value(), enciphered);
}

TEST_F(AesCbcNist, DeciphersF26) {
    const auto out = AesCbcDecipher(key, iv, enciphered, CbcPadding::None);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.Value(), plain);
}

TEST_F(AesCbcNist, Pkcs7AddsAFullBlockToWholeBlockInput) {
    const auto out = AesCbcEncipher(key, iv, plain, CbcPadding::Pkcs7);
    ASSERT_TRUE(out);
    ASSERT_EQ(out.Value().size(), plain.size() + kAesBlockBytes);
    // In CBC a block depends only on the blocks before it, so the 64 known bytes stay the same and
    // the padding adds a fifth block, 80 bytes in all.
    EXPECT_TRUE(std::equal(enciphered.begin(), enciphered.end(), out.Value().begin()));
}

TEST_F(AesCbcNist, UnpaddedInputMustBeWholeBlocks) {
    // 20 bytes are one block and four bytes over, and with None nothing fills the gap.
    const std::vector<std::uint8_t> partial(plain.begin(), plain.begin() + 20);
    const auto out = AesCbcEncipher(key, iv, partial, CbcPadding::None);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.Error(), CipherError::BadLength);
}

// Deciphering checks the length first and the PKCS#7 padding of the last block second.
TEST_F(AesCbcNist, RejectsBadLengthsAndBadPadding) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> lastPlainBlock;  // enciphered without padding, then deciphered with it
        CipherError expected;
    };
    // The last byte gives the number of padding bytes, which must be from 1 to 16, and all of them
    // must hold that number. In the third case the last byte asks for three, but the three are 03
    // 02 03.
    const Case cases[] = {
        {"pad byte 0", FromHex("000102030405060708090a0b0c0d0e00"), CipherError::BadPadding},
        {"pad byte 17", FromHex("000102030405060708090a0b0c0d0e11"), CipherError::BadPadding},
        {"pad bytes differ", FromHex("00010203040506070809000000030203"), CipherError::BadPadding},
    };
    for (const auto& c : cases) {
        const auto raw = AesCbcEncipher(key, iv, c.lastPlainBlock, CbcPadding::None);
        ASSERT_TRUE(raw) << c.name;
        const auto out = AesCbcDecipher(key, iv, raw.Value(), CbcPadding::Pkcs7);
        ASSERT_FALSE(out) << c.name;
        EXPECT_EQ(out.Error(), c.expected) << c.name;
    }
    // Zero is a multiple of 16 but is refused as well, since padded text has at least one block.
    // 63 is one byte short of the full four.
    for (const std::size_t size : {0u, 1u, 15u, 17u, 63u}) {
        const std::vector<std::uint8_t> bytes(enciphered.begin(),
                                              enciphered.begin() + static_cast<long>(size));
        const auto out = AesCbcDecipher(key, iv, bytes, CbcPadding::Pkcs7);
        ASSERT_FALSE(out) << size;
        EXPECT_EQ(out.Error(), CipherError::BadLength) << size;
    }
}

// Sizes 0 to 32 go through each padding length from 16 down to 1 twice, then 16 once more.
TEST_F(AesCbcNist, ValidPaddingOfEveryLengthIsRemoved) {
    for (std::size_t size = 0; size <= 2 * kAesBlockBytes; ++size) {
        const std::vector<std::uint8_t> input(plain.begin(), plain.begin() + static_cast<long>(size));
        const auto out = AesCbcEncipher(key, iv, input, CbcPadding::Pkcs7);
        ASSERT_TRUE(out);
        // Whole blocks plus one: 15 bytes give 16, 16 give 32 and 32 give 48.
        EXPECT_EQ(out.Value().size(), (size / kAesBlockBytes + 1) * kAesBlockBytes);
        const auto back = AesCbcDecipher(key, iv, out.Value(), CbcPadding::Pkcs7);
        ASSERT_TRUE(back) << size;
        EXPECT_EQ(back.Value(), input);
    }
}

}  // namespace
}  // namespace vf

/*
 * Checks the cipher for saved records from the derivation of its key up to the stored text. A
 * SaveCipher turns a password and a salt into a key and an IV once, then AESEncrypt pads and
 * enciphers a text and writes it as base64, and AESDecrypt undoes these steps in reverse.
 * Overloads taking a byte span leave out the base64 step, and the tests use them to look at block
 * sizes or to feed in bytes that are not valid text. Fixed expected strings guard the format,
 * since a change in any step would make records already stored unreadable.
 */
#include "data/save_cipher.h"

#include <gtest/gtest.h>

#include <array>

#include "data/base64.h"
#include "data/save_cipher_settings.h"
#include "data/test_bytes.h"

namespace vf {
namespace {

using test::Bytes;
using test::FromHex;

constexpr std::string_view kPassword = "zq4sh6ug4s5c4bs9rl4qy4ae6tl5qq0ax";
constexpr std::array<std::uint8_t, 8> kSalt = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::string_view kFreshRecord =
    R"({"gold":0,"highscore":0,"CharacterSkinSelect":0,"CharacterSkinHave":"ynnn"})";

class SaveCipherTest : public ::testing::Test {
protected:
    SaveCipher cipher{kPassword, kSalt};
};

// Known answers computed independently with the openssl command line tools
// (`openssl kdf ... PBKDF2` and `openssl enc -aes-256-cbc -K -iv -base64 -A`).
TEST_F(SaveCipherTest, KeyAndIvAreTheTwoPartsOfOne48ByteDerivation) {
    // The key is bytes 0 to 31 and the IV bytes 32 to 47 of the same stream. The split matters as
    // much as the derivation: taking the IV from anywhere else would change all stored texts.
    const auto stream = FromHex(
        "a7839c5fa9e0257a46f4554c859da21fdf46625597d1d7a5d4b43a83db362e49"
        "8d71eeda08a2aae872e6e019ea0925a7");
    EXPECT_TRUE(std::equal(cipher.Keys().begin(), cipher.Keys().end(), stream.begin()));
    EXPECT_TRUE(std::equal(cipher.Iv().begin(), cipher.Iv().end(), stream.begin() + 32));
}

TEST_F(SaveCipherTest, StoredTextMatchesKnownAnswers) {
    // The record is 75 bytes long, padded to 80, and 80 bytes make 108 base64 characters with one
    // '=' at the end.
    EXPECT_EQ(cipher.AESEncrypt(kFreshRecord),
              "FsOZ5a30POH8CfHfkqgIOxa1ZwtO+USJhH88zhKmmly1yaBdnehJmDh/"
              "iyajQx4vj8P9njGN1K986UHQbuVQ+m1UPc7hr1iB3ytftjIxT9k=");
    EXPECT_EQ(cipher.AESEncrypt(""), "2sGog8gw4NlhSn9EM7rBpA==");
}

// PKCS#7 adds at least one byte, so an empty text becomes a whole block of padding. Its 16 bytes
// take six groups of four characters, the last with two '='.
TEST_F(SaveCipherTest, EmptyTextGivesOneBlock) {
    const std::string stored = cipher.AESEncrypt("");
    EXPECT_EQ(stored.size(), 24u);
    EXPECT_TRUE(stored.ends_with("=="));
}

TEST_F(SaveCipherTest, HundredBytesGiveSevenBlocksAnd152Characters) {
    const std::string json(100, 'x');
    // The span picks the byte overload, which returns the blocks without base64: 100 bytes pad to
    // 112. The next line encodes those as 38 groups of four, which is 152 characters.
    EXPECT_EQ(cipher.AESEncrypt(std::span<const std::uint8_t>(Bytes(json))).size(), 112u);
    EXPECT_EQ(cipher.AESEncrypt(json).size(), 152u);
}

TEST_F(SaveCipherTest, TextsRoundTripAndEncipherTheSameEachTime) {
    // The text with a nul inside needs its length of 10 spelled out, because a string built from a
    // bare pointer would stop at the nul. The 15 and 16 character texts lie on either side of a
    // block edge and fill one and two blocks.
    const std::string texts[] = {
        "",
        std::string(kFreshRecord),
        "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94",  // Korean
        "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF",  // Japanese
        "0123456789abcde",                                               // one byte short of a block
        "0123456789abcdef",                                              // one whole block
        std::string("nul\0inside", 10),
    };
    for (const auto& text : texts) {
        const std::string stored = cipher.AESEncrypt(text);
        // Key and IV stay fixed for the life of the cipher, so equal texts give equal stored
        // texts.
        EXPECT_EQ(cipher.AESEncrypt(text), stored);
        const auto back = cipher.AESDecrypt(stored);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back.Value(), text);
    }
}

TEST_F(SaveCipherTest, ByteFormsRoundTrip) {
    const auto bytes = FromHex("00ff10ef");
    const auto enciphered = cipher.AESEncrypt(std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(enciphered.size(), 16u);
    const auto back = cipher.AESDecrypt(std::span<const std::uint8_t>(enciphered));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.Value(), bytes);
}

// Errors come in the order of the steps: base64 first, then the length in blocks, then the
// padding. A wrong password or salt shows only at the last step. Deciphering with a wrong key can
// give valid padding by chance, about once in 256, so other constants here might not give
// BadPadding.
TEST_F(SaveCipherTest, ReportsBadStoredTexts) {
    SaveCipher otherPassword{"000000000000000000000000000000000", kSalt};
    SaveCipher otherSalt{kPassword, std::array<std::uint8_t, 8>{8, 7, 6, 5, 4, 3, 2, 1}};
    const std::string fromOtherPassword = otherPassword.AESEncrypt(kFreshRecord);
    const std::string fromOtherSalt = otherSalt.AESEncrypt(kFreshRecord);
    std::string damagedLastBlock = cipher.AESEncrypt(kFreshRecord);
    // The fourth character from the end starts the last base64 group, which holds bytes 78 and 79
    // of the 80, both in the last block. Swapping it for another letter keeps the base64 valid,
    // and one changed bit scrambles that whole block, padding included.
    damagedLastBlock[damagedLastBlock.size() - 4] =
        damagedLastBlock[damagedLastBlock.size() - 4] == 'A' ? 'B' : 'A';

    // The empty stored text is valid base64 for zero bytes, so it fails on length, as the 15 and
    // 17 byte inputs do. The second case lacks one '=' and the third has a line break inside;
    // neither is tolerated.
    const std::pair<std::string, CipherError> cases[] = {
        {"not base64!", CipherError::BadBase64},
        {"2sGog8gw4NlhSn9EM7rBpA=", CipherError::BadBase64},
        {"2sGog8gw\n4NlhSn9EM7rBpA==", CipherError::BadBase64},
        {"", CipherError::BadLength},
        {Base64Encode(Bytes("fifteen bytes..")), CipherError::BadLength},
        {Base64Encode(Bytes("seventeen bytes..")), CipherError::BadLength},
        {fromOtherPassword, CipherError::BadPadding},
        {fromOtherSalt, CipherError::BadPadding},
        {damagedLastBlock, CipherError::BadPadding},
    };
    for (const auto& [stored, expected] : cases) {
        const auto out = cipher.AESDecrypt(stored);
        ASSERT_FALSE(out) << stored;
        EXPECT_EQ(out.Error(), expected) << stored << ": " << CipherErrorName(out.Error());
    }
}

TEST_F(SaveCipherTest, BadUtf8DecipheresWithReplacementCharacters) {
    // 0xff does not occur in UTF-8, so these bytes have to go in through the byte overload and be
    // encoded by hand.
    const auto enciphered = cipher.AESEncrypt(std::span<const std::uint8_t>(FromHex("41ff42")));
    const auto back = cipher.AESDecrypt(Base64Encode(enciphered));
    ASSERT_TRUE(back);
    // The bad byte comes back as U+FFFD, which is EF BF BD. The literal is split because a
    // following B would be read as one more hex digit of the escape.
    EXPECT_EQ(back.Value(),
              "A\xEF\xBF\xBD"
              "B");
}

TEST(SaveCipherSettings, BuildSettingsMakeAWorkingCipher) {
    const SaveCipherSettings settings = SaveCipherSettings::Default();
    SaveCipher cipher{settings};
    const auto back = cipher.AESDecrypt(cipher.AESEncrypt(kFreshRecord));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.Value(), kFreshRecord);
    // Two ciphers from the same settings read each other's records (the data store keeps its own).
    SaveCipher second{SaveCipherSettings::Default()};
    EXPECT_EQ(second.AESEncrypt(kFreshRecord), cipher.AESEncrypt(kFreshRecord));
}

}  // namespace
}  // namespace vf

// The stored record as the game reads it: Base64, the cipher and its padding, UTF-8 repair, then
// the JSON record. A stored text that deciphers to valid UTF-8 is what enciphering that text gives;
// a record that reads survives being stored and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/base64.h"
#include "data/player_record.h"
#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "engine/utf8.h"
#include "record_checks.h"

namespace {

vf::SaveCipher& Cipher() {
    static vf::SaveCipher cipher(vf::SaveCipherSettings::Default());
    return cipher;
}

void CheckStored(std::string_view stored) {
    vf::SaveCipher& cipher = Cipher();
    const auto plain = cipher.AESDecrypt(stored);
    if (!plain) return;
    FUZZ_CHECK(engine::IsValidUtf8(plain.Value()));
    const std::string again = cipher.AESEncrypt(plain.Value());
    const auto plainAgain = cipher.AESDecrypt(again);
    FUZZ_CHECK(plainAgain && plainAgain.Value() == plain.Value());
    // The same text through the byte layers: where the deciphered bytes are valid UTF-8 they are the
    // plain text, and enciphering it gives the stored text back.
    const auto bytes = vf::Base64Decode(stored);
    FUZZ_CHECK(bytes.has_value());
    const auto raw = cipher.AESDecrypt(*bytes);
    FUZZ_CHECK(raw.HasValue());
    const std::string_view rawText(reinterpret_cast<const char*>(raw.Value().data()), raw.Value().size());
    if (engine::IsValidUtf8(rawText)) FUZZ_CHECK(rawText == plain.Value() && again == stored);

    const auto record = vf::ReadPlayerRecord(plain.Value(), vf::fuzz::kCharacterCount);
    if (!record) return;
    vf::fuzz::CheckRecordRoundTrip(record.Value());
    const auto reread = cipher.AESDecrypt(cipher.AESEncrypt(vf::WritePlayerRecord(record.Value())));
    FUZZ_CHECK(reread && vf::ReadPlayerRecord(reread.Value(), vf::fuzz::kCharacterCount).HasValue());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The input as a stored text, and as a plain text that is stored first, so that the fuzzer
    // reaches the record reader through a valid cipher text too.
    CheckStored(input);
    const std::string stored = Cipher().AESEncrypt(input);
    const auto plain = Cipher().AESDecrypt(stored);
    FUZZ_CHECK(plain.HasValue());
    if (engine::IsValidUtf8(input)) FUZZ_CHECK(plain.Value() == input);
    CheckStored(stored);
    return 0;
}

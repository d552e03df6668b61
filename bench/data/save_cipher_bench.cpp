/*
 * Times the path a player record takes to and from its stored form, split so the costs can be told
 * apart: enciphering ready-made text, writing the text as well, the way back, and key derivation
 * alone. The first two call AESSecureInit() before their timed loops, so key derivation is
 * measured only by the last.
 */
#include <benchmark/benchmark.h>

#include "data/player_record.h"
#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"

namespace vf {
namespace {

// A save of a mid-game record: write the JSON text, encipher it and Base64 it.
PlayerRecord TypicalRecord() {
    PlayerRecord record = PlayerRecord::Fresh(12);
    record.gold = 48210;
    record.highScore = 1234.567f;
    record.characterSkinSelect = 5;
    // Twelve marks, matching the 12 given to Fresh() above and to ReadPlayerRecord() below.
    record.characterSkinHave = u"yynyynnynnyn";
    return record;
}

void BM_SaveCipherEncryptRecordText(benchmark::State& state) {
    SaveCipher cipher{SaveCipherSettings::Default()};
    cipher.AESSecureInit();
    const std::string json = WritePlayerRecord(TypicalRecord());
    for (auto _ : state) benchmark::DoNotOptimize(cipher.AESEncrypt(json));
    // Throughput counts the JSON bytes going in, not the longer Base64 text coming out.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
    state.SetLabel(std::to_string(json.size()) + " bytes");
}
BENCHMARK(BM_SaveCipherEncryptRecordText);

void BM_SaveCipherWriteAndEncryptRecord(benchmark::State& state) {
    SaveCipher cipher{SaveCipherSettings::Default()};
    cipher.AESSecureInit();
    const PlayerRecord record = TypicalRecord();
    for (auto _ : state) benchmark::DoNotOptimize(cipher.AESEncrypt(WritePlayerRecord(record)));
}
BENCHMARK(BM_SaveCipherWriteAndEncryptRecord);

void BM_SaveCipherDecryptAndReadRecord(benchmark::State& state) {
    SaveCipher cipher{SaveCipherSettings::Default()};
    const std::string stored = cipher.AESEncrypt(WritePlayerRecord(TypicalRecord()));
    for (auto _ : state) {
        auto plain = cipher.AESDecrypt(stored);
        benchmark::DoNotOptimize(ReadPlayerRecord(plain.Value(), 12));
    }
}
BENCHMARK(BM_SaveCipherDecryptAndReadRecord);

// The one-time key derivation at start-up (PBKDF2, 1000 iterations).
void BM_SaveCipherKeyDerivation(benchmark::State& state) {
    for (auto _ : state) {
        // A new cipher each time round, so no iteration finds keys derived by the one before.
        SaveCipher cipher{SaveCipherSettings::Default()};
        cipher.AESSecureInit();
        benchmark::DoNotOptimize(cipher.Keys());
    }
}
BENCHMARK(BM_SaveCipherKeyDerivation);

}  // namespace
}  // namespace vf

#pragma once

#include <cstddef>
#include <string>

#include "data/player_record.h"
#include "fuzz_check.h"

namespace vf::fuzz {

// The character count the records are read with: the shipped table's size.
inline constexpr std::size_t kCharacterCount = 8;

inline bool SameOwnership(const PlayerRecord& a, const PlayerRecord& b) {
    if (a.characterSkinHave.size() != b.characterSkinHave.size()) return false;
    for (std::size_t i = 0; i < a.characterSkinHave.size(); ++i) {
        const bool ownedA = a.characterSkinHave[i] == PlayerRecord::valSkinHaveChar;
        const bool ownedB = b.characterSkinHave[i] == PlayerRecord::valSkinHaveChar;
        if (ownedA != ownedB) return false;
    }
    return true;
}

// A record that was read is written and read again without losing anything the game uses, and
// from then on writing and reading are a fixed point (the first writing may still normalise a
// value, as -0 reads back as 0).
inline void CheckRecordRoundTrip(const PlayerRecord& record) {
    FUZZ_CHECK(record.characterSkinHave.size() == kCharacterCount);
    const std::string text = WritePlayerRecord(record);
    const auto again = ReadPlayerRecord(text, kCharacterCount);
    FUZZ_CHECK(again.HasValue());
    const PlayerRecord& back = again.Value();
    FUZZ_CHECK(back.gold == record.gold);
    FUZZ_CHECK(back.characterSkinSelect == record.characterSkinSelect);
    FUZZ_CHECK(back.highScore == record.highScore);
    FUZZ_CHECK(SameOwnership(back, record));
    const std::string settled = WritePlayerRecord(back);
    const auto third = ReadPlayerRecord(settled, kCharacterCount);
    FUZZ_CHECK(third.HasValue() && third.Value() == back && WritePlayerRecord(third.Value()) == settled);
}

}  // namespace vf::fuzz

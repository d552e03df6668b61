#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace vf {

// The player record as stored: one JSON object without whitespace, keys in this order:
//   {"gold":0,"highscore":12.5,"CharacterSkinSelect":0,"CharacterSkinHave":"ynnn"}
struct PlayerRecord {
    static constexpr std::string_view valDNGold = "gold";
    static constexpr std::string_view valDNHighscore = "highscore";
    static constexpr std::string_view valDNSelCharacter = "CharacterSkinSelect";
    static constexpr std::string_view valDNCharacterSkinHave = "CharacterSkinHave";
    static constexpr char16_t valSkinHaveChar = u'y';
    static constexpr char16_t valSkinNotHaveChar = u'n';

    std::int32_t gold = 0;
    float highScore = 0.0f;  // best depth in meters
    std::int32_t characterSkinSelect = 0;
    // One UTF-16 code unit per character-table row: 'y' owned, anything else not owned.
    std::u16string characterSkinHave;

    // The record of a fresh install: nothing but the first character owned (also when the table
    // is empty: the first character is every player's).
    static PlayerRecord Fresh(std::size_t characterCount);

    bool operator==(const PlayerRecord&) const = default;
};

enum class RecordErrorCode {
    NotJson,      // the text does not parse as JSON
    NotAnObject,  // the JSON value is not an object
    WrongType,    // a known key holds a value of the wrong kind
    OutOfRange,   // a number lies outside what its key can hold
};

struct RecordError {
    RecordErrorCode code = RecordErrorCode::NotJson;
    std::string key;     // the record key at fault; empty for the whole text
    std::string detail;  // what was wrong, for a log line

    // "gold: expected an integer", or the detail alone for the whole text.
    std::string ToString() const;
};

// The JSON text of `record`. "highscore" has 7 significant digits, or 9 when 7 do not read
// back to the same float, and no decimal point when integral. JSON has no non-finite
// numbers, so a NaN high score is written as 0 and an infinity as the largest float of its
// sign (the game never produces either).
std::string WritePlayerRecord(const PlayerRecord& record);

// The text "highscore" is written with.
std::string FormatRecordFloat(float value);

// What a stored text gives key by key: a key that does not read keeps its default and is named
// in `problems`, so one bad value never costs the keys that are fine.
struct RecordRead {
    PlayerRecord record;
    std::vector<RecordError> problems;
    // The keys of the text that are none of the record's own, sorted: ignored, and
    // left out of a record written back (a key garbled in storage, or one of another build).
    std::vector<std::string> unknownKeys;
};

// Reads a record into a table of `characterCount` characters. Starts from
// `PlayerRecord::Fresh(characterCount)`; each known key that is present replaces its
// default, unknown keys are ignored (and listed). "CharacterSkinHave" is kept whole, 'n' appended where it is
// shorter than the table: characters beyond the table (a record from a build with more of them)
// stay owned for the build that has them.
// "gold" and "CharacterSkinSelect" must be JSON integers within 32 bits; gold beyond them is
// saturated, negative gold is clamped to 0, a selection beyond them is refused, each named as a
// problem. "highscore" is any JSON number within the float range.
// Only a text that is not a JSON object fails as a whole.
Result<RecordRead, RecordError> ReadPlayerRecordKeys(std::string_view json, std::size_t characterCount);
// The same, but a record with any problem fails with the first one.
Result<PlayerRecord, RecordError> ReadPlayerRecord(std::string_view json, std::size_t characterCount);

}  // namespace vf

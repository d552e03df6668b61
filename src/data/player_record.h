#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

    // The record of a fresh install: nothing but the first character owned.
    static PlayerRecord Fresh(std::size_t characterCount);

    bool operator==(const PlayerRecord&) const = default;
};

enum class RecordErrorCode {
    NotJson,      // the text does not parse as JSON
    NotAnObject,  // the JSON value is not an object
    WrongType,    // a known key holds a value of the wrong kind
    OutOfRange,   // "highscore" lies outside the range of a float
};

struct RecordError {
    RecordErrorCode code = RecordErrorCode::NotJson;
    std::string key;     // the record key at fault; empty for the whole text
    std::string detail;  // what was wrong, for a log line
};

// The JSON text of `record`. "highscore" has 7 significant digits, or 9 when 7 do not read
// back to the same float, and no decimal point when integral. JSON has no non-finite
// numbers, so a NaN high score is written as 0 and an infinity as the largest float of its
// sign (the game never produces either).
std::string WritePlayerRecord(const PlayerRecord& record);

// The text "highscore" is written with.
std::string FormatRecordFloat(float value);

// Reads a record into a table of `characterCount` characters. Starts from
// `PlayerRecord::Fresh(characterCount)`; each known key that is present replaces its
// default, unknown keys are ignored. "CharacterSkinHave" gives element i from the string's
// code unit i, 'n' where the string is shorter; extra code units are dropped.
// "gold" and "CharacterSkinSelect" must be JSON integers and are taken as 32-bit
// (two's complement wrap-around); "highscore" any JSON number within the float range.
Result<PlayerRecord, RecordError> ReadPlayerRecord(std::string_view json, std::size_t characterCount);

}  // namespace vf

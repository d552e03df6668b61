/*
 * Turns a player record into compact JSON text and back. Writing builds the text by hand in a
 * fixed key order. Reading starts from the fresh defaults and lets each key that reads replace its
 * own field, so a missing or unusable key costs only that field; problems and unknown keys are
 * listed beside the record for the caller to judge. ReadPlayerRecord is the strict form on top of
 * this: one problem fails the whole read, while unknown keys do not.
 */
#include "data/player_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "data/masked_value.h"
#include "data/utf.h"

namespace vf {
namespace {

// Halfway between the largest float and 2^128: from here on a double rounds to infinity.
constexpr double kFloatRoundsToInfinity = 0x1.ffffffp+127;
static_assert(kFloatRoundsToInfinity > std::numeric_limits<float>::max());

bool ReadsBackAs(const std::string& text, float value) {
    float parsed = 0.0f;
    return ParseGeneralFloat(text, parsed) && parsed == value;
}

// Escapes quotes, backslashes and bytes below 0x20; byte 0x1F, for example, splits into 1 and F
// and ends in "001f". Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole. The
// cast to unsigned matters where char is signed: those bytes would otherwise be negative and count
// as below 0x20.
void AppendJsonString(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            constexpr std::string_view kHex = "0123456789abcdef";
            out.append("\\u00");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

// The key is written without escaping, so it must hold no quote, backslash or control character.
void AppendKey(std::string& out, std::string_view key) {
    out.push_back('"');
    out.append(key);
    out.append("\":");
}

RecordError WrongType(std::string_view key, const char* expected) {
    return RecordError{RecordErrorCode::WrongType, std::string(key), std::string("expected ") + expected};
}

RecordError OutOfRange(std::string_view key, std::string detail) {
    return RecordError{RecordErrorCode::OutOfRange, std::string(key), std::move(detail)};
}

// A JSON integer as a 64-bit value; beyond 64 bits it reads as the nearest end.
bool ReadWideInt(const nlohmann::json& value, std::int64_t& out) {
    // The unsigned case must come first, because is_number_integer is true for unsigned numbers
    // too, and a value above the signed maximum would then wrap to a negative one.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        out = u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                  ? std::numeric_limits<std::int64_t>::max()
                  : static_cast<std::int64_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return true;
    }
    return false;
}

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

// A wrong type leaves the default gold in place, while a value out of range is clamped; both add a
// problem. So -5 gives 0 and 3000000000 gives 2147483647, which ReadPlayerRecordKeys hands out and
// ReadPlayerRecord refuses.
void ReadGold(const nlohmann::json& value, RecordRead& read) {
    std::int64_t gold = 0;
    if (!ReadWideInt(value, gold))
        return read.problems.push_back(WrongType(PlayerRecord::valDNGold, "an integer"));
    if (gold < 0) {
        read.problems.push_back(
            OutOfRange(PlayerRecord::valDNGold, value.dump() + " is negative; taken as 0"));
        gold = 0;
    } else if (gold > std::numeric_limits<std::int32_t>::max()) {
        read.problems.push_back(
            OutOfRange(PlayerRecord::valDNGold, value.dump() + " is beyond 32 bits; taken as 2147483647"));
        gold = std::numeric_limits<std::int32_t>::max();
    }
    read.record.gold = static_cast<std::int32_t>(gold);
}

void ReadSelection(const nlohmann::json& value, RecordRead& read) {
    std::int64_t select = 0;
    if (!ReadWideInt(value, select)) {
        return read.problems.push_back(WrongType(PlayerRecord::valDNSelCharacter, "an integer"));
    }
    // Not clamped as gold is: this is an index, and the end of the range would be a different
    // selection. The default stays instead. Whether the index lies inside the character table is
    // not checked here, so a negative one passes.
    if (!FitsInt32(select)) {
        return read.problems.push_back(
            OutOfRange(PlayerRecord::valDNSelCharacter, value.dump() + " is beyond 32 bits"));
    }
    read.record.characterSkinSelect = static_cast<std::int32_t>(select);
}

void ReadHighScore(const nlohmann::json& value, RecordRead& read) {
    if (!value.is_number())
        return read.problems.push_back(WrongType(PlayerRecord::valDNHighscore, "a number"));
    const double meters = value.get<double>();
    // Must run before the cast, which would otherwise yield infinity or be undefined. A double
    // just above the largest float but below this bound still passes and rounds down to that
    // float.
    if (std::fabs(meters) >= kFloatRoundsToInfinity) {
        return read.problems.push_back(
            OutOfRange(PlayerRecord::valDNHighscore, "beyond the range of a float"));
    }
    read.record.highScore = static_cast<float>(meters);
}

// The whole stored string, padded with 'n' to the table's length; never cut.
std::u16string FitSkinHave(std::u16string stored, std::size_t characterCount) {
    // With a table of five, three stored units gain two; six stored units stay six, so the sixth
    // survives the next write.
    if (stored.size() < characterCount) stored.resize(characterCount, PlayerRecord::valSkinNotHaveChar);
    return stored;
}

}  // namespace

PlayerRecord PlayerRecord::Fresh(std::size_t characterCount) {
    PlayerRecord record;
    // At least one unit is made even for an empty table, since the next line writes to index 0.
    record.characterSkinHave.assign(std::max<std::size_t>(characterCount, 1), valSkinNotHaveChar);
    record.characterSkinHave[0] = valSkinHaveChar;
    return record;
}

std::string RecordError::ToString() const {
    // The key is empty when the text as a whole failed, being no JSON or no object.
    return key.empty() ? detail : key + ": " + detail;
}

std::string FormatRecordFloat(float value) {
    // JSON has no form for NaN or infinity, so they become 0 and the largest float of the same
    // sign; otherwise the written record would not parse again.
    if (std::isnan(value)) return "0";
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
    std::string text = FormatGeneralFloat(value, 7);
    // Seven digits give the shorter text when they suffice, as "0.1" does. 16777216 becomes
    // 1.677722e+07, which reads as 16777220, so it is written again with nine digits, enough to
    // bring back any finite float exactly.
    if (!ReadsBackAs(text, value)) text = FormatGeneralFloat(value, 9);
    return text;
}

std::string WritePlayerRecord(const PlayerRecord& record) {
    std::string out;
    out.reserve(96 + record.characterSkinHave.size());
    out.push_back('{');
    AppendKey(out, PlayerRecord::valDNGold);
    out.append(std::to_string(record.gold));
    out.push_back(',');
    AppendKey(out, PlayerRecord::valDNHighscore);
    out.append(FormatRecordFloat(record.highScore));
    out.push_back(',');
    AppendKey(out, PlayerRecord::valDNSelCharacter);
    out.append(std::to_string(record.characterSkinSelect));
    out.push_back(',');
    AppendKey(out, PlayerRecord::valDNCharacterSkinHave);
    AppendJsonString(out, Utf16ToUtf8(record.characterSkinHave));
    out.push_back('}');
    return out;
}

Result<RecordRead, RecordError> ReadPlayerRecordKeys(std::string_view json, std::size_t characterCount) {
    const auto root = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return Failure{RecordError{RecordErrorCode::NotJson, {}, "not a JSON text"}};
    if (!root.is_object()) return Failure{RecordError{RecordErrorCode::NotAnObject, {}, "not a JSON object"}};

    // The defaults are sized for the current table, and a key that is absent keeps its default
    // without counting as a problem.
    RecordRead read{PlayerRecord::Fresh(characterCount), {}, {}};
    for (const auto& [key, value] : root.items()) {
        // A key added to the record must be listed here as well as read below, or its own saved
        // text would be reported as holding an unknown key.
        if (key != PlayerRecord::valDNGold && key != PlayerRecord::valDNHighscore &&
            key != PlayerRecord::valDNSelCharacter && key != PlayerRecord::valDNCharacterSkinHave)
            read.unknownKeys.push_back(key);
    }
    if (const auto it = root.find(PlayerRecord::valDNGold); it != root.end()) ReadGold(*it, read);
    if (const auto it = root.find(PlayerRecord::valDNHighscore); it != root.end()) ReadHighScore(*it, read);
    if (const auto it = root.find(PlayerRecord::valDNSelCharacter); it != root.end())
        ReadSelection(*it, read);
    if (const auto it = root.find(PlayerRecord::valDNCharacterSkinHave); it != root.end()) {
        if (it->is_string()) {
            read.record.characterSkinHave =
                FitSkinHave(Utf8ToUtf16(it->get_ref<const std::string&>()), characterCount);
        } else {
            read.problems.push_back(WrongType(PlayerRecord::valDNCharacterSkinHave, "a string"));
        }
    }
    return read;
}

Result<PlayerRecord, RecordError> ReadPlayerRecord(std::string_view json, std::size_t characterCount) {
    auto read = ReadPlayerRecordKeys(json, characterCount);
    if (!read) return Failure{read.Error()};
    // Only the first problem is reported. Clamped gold counts as one, so a record that could be
    // used in part is still refused here.
    if (!read.Value().problems.empty()) return Failure{read.Value().problems.front()};
    return std::move(read).Value().record;
}

}  // namespace vf

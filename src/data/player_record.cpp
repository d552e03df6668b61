#include "data/player_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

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

void AppendKey(std::string& out, std::string_view key) {
    out.push_back('"');
    out.append(key);
    out.append("\":");
}

RecordError WrongType(std::string_view key, const char* expected) {
    return RecordError{RecordErrorCode::WrongType, std::string(key), std::string("expected ") + expected};
}

// A JSON integer taken as 32-bit, wrapping like a two's complement cast.
bool ReadInt32(const nlohmann::json& value, std::int32_t& out) {
    if (value.is_number_unsigned()) {
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
        return true;
    }
    if (value.is_number_integer()) {
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::int64_t>()));
        return true;
    }
    return false;
}

std::u16string FitSkinHave(std::u16string_view stored, std::size_t characterCount) {
    std::u16string have(characterCount, PlayerRecord::valSkinNotHaveChar);
    std::copy_n(stored.begin(), std::min(stored.size(), characterCount), have.begin());
    return have;
}

}  // namespace

PlayerRecord PlayerRecord::Fresh(std::size_t characterCount) {
    PlayerRecord record;
    record.characterSkinHave.assign(characterCount, valSkinNotHaveChar);
    if (characterCount > 0) record.characterSkinHave[0] = valSkinHaveChar;
    return record;
}

std::string FormatRecordFloat(float value) {
    if (std::isnan(value)) return "0";
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
    std::string text = FormatGeneralFloat(value, 7);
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

Result<PlayerRecord, RecordError> ReadPlayerRecord(std::string_view json, std::size_t characterCount) {
    const auto root = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return Failure{RecordError{RecordErrorCode::NotJson, {}, "not a JSON text"}};
    if (!root.is_object()) return Failure{RecordError{RecordErrorCode::NotAnObject, {}, "not a JSON object"}};

    PlayerRecord record = PlayerRecord::Fresh(characterCount);
    if (const auto it = root.find(PlayerRecord::valDNGold); it != root.end()) {
        if (!ReadInt32(*it, record.gold)) return Failure{WrongType(PlayerRecord::valDNGold, "an integer")};
    }
    if (const auto it = root.find(PlayerRecord::valDNHighscore); it != root.end()) {
        if (!it->is_number()) return Failure{WrongType(PlayerRecord::valDNHighscore, "a number")};
        const double meters = it->get<double>();
        if (std::fabs(meters) >= kFloatRoundsToInfinity) {
            return Failure{RecordError{RecordErrorCode::OutOfRange, std::string(PlayerRecord::valDNHighscore),
                                       "beyond the range of a float"}};
        }
        record.highScore = static_cast<float>(meters);
    }
    if (const auto it = root.find(PlayerRecord::valDNSelCharacter); it != root.end()) {
        if (!ReadInt32(*it, record.characterSkinSelect)) {
            return Failure{WrongType(PlayerRecord::valDNSelCharacter, "an integer")};
        }
    }
    if (const auto it = root.find(PlayerRecord::valDNCharacterSkinHave); it != root.end()) {
        if (!it->is_string()) return Failure{WrongType(PlayerRecord::valDNCharacterSkinHave, "a string")};
        record.characterSkinHave =
            FitSkinHave(Utf8ToUtf16(it->get_ref<const std::string&>()), characterCount);
    }
    return record;
}

}  // namespace vf

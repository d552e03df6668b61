// The player record half of DataManager: load and save, gold, high score, characters, the
// free-gold timer and the cloud copy.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "data/base_util.h"
#include "data/data_manager.h"
#include "data/high_secure_int.h"
#include "data/high_secure_string.h"
#include "data/player_record.h"
#include "engine/game_object.h"
#include "engine/preferences.h"

namespace vf {
namespace {

constexpr std::int64_t valLastedSecDefault = 600;  // "LastedSec" when absent, as ticks

// A preferences value that should have been a text, as text, to keep it aside.
std::string PreferenceAsText(const engine::PreferenceValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return FormatRecordFloat(*f);
    return std::get<std::string>(value);
}

int SaturateToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The decimal 64-bit tick count of "LastedSec"; a text that is not one counts like a missing key.
std::int64_t ParseTicks(const std::string& text) {
    std::int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    return error == std::errc() && end == text.data() + text.size() ? ticks : valLastedSecDefault;
}

// Names the first few keys, escaped as JSON strings: a garbled key may hold any character.
std::string UnknownKeysReason(const std::vector<std::string>& keys) {
    constexpr size_t kNamed = 3;
    std::string reason = "has keys this build does not keep (";
    for (size_t i = 0; i < keys.size() && i < kNamed; ++i) {
        reason += (i ? ", " : "") +
                  nlohmann::json(keys[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    if (keys.size() > kNamed) reason += " and " + std::to_string(keys.size() - kNamed) + " more";
    return reason + "), so a save would drop them";
}

}  // namespace

// --- load and save -------------------------------------------------------------------------------

void DataManager::SpawnHolders() {
    engine::GameObject& self = gameObject();
    BaseUtil* util = m_BaseUtil ? m_BaseUtil.Get() : nullptr;
    m_Gold = util ? util->SpawnHighSecureInt(&self) : HighSecureInt::Spawn(self);
    m_HighScore = util ? util->SpawnHighSecureString(&self) : HighSecureString::Spawn(self);
}

void DataManager::Load() {
    if (!m_Gold || !m_HighScore) SpawnHolders();
    const int version = m_Preferences ? m_Preferences->GetInt(valSaveVersionID, 0) : 0;
    const engine::PreferenceValue* entry = m_Preferences ? m_Preferences->GetValue(valSaveDataID) : nullptr;
    const auto* storedText = entry ? std::get_if<std::string>(entry) : nullptr;
    const std::string stored = storedText ? *storedText : std::string();

    m_FirstConnect = true;
    ApplyRecord(PlayerRecord::Fresh(m_CharacterSkinData.size()));
    if (entry && !storedText) {
        // Not a text at all: kept aside like any record that cannot be read, never taken for a
        // fresh install.
        m_FirstConnect = false;
        KeepDamagedRecord(PreferenceAsText(*entry), "is not a text");
    } else if (stored.empty()) {
        Save();  // a fresh install writes its default record at once
    } else {
        m_FirstConnect = false;
        ReadStoredRecord(stored, version);
    }
    Notify(DataListenerRole::HomeScreen, &IDataListener::UpdateGold);
    Notify(DataListenerRole::HomeScreen, &IDataListener::UpdateHighScore);
    Notify(DataListenerRole::HomeScreen, &IDataListener::UpdateCharacter);
    Notify(DataListenerRole::CharacterDialog, &IDataListener::UpdateCharacter);
}

// The keys that read are taken; if any did not, the stored text is kept aside first, so that
// what the defaults replace can still be recovered.
void DataManager::ReadStoredRecord(const std::string& stored, int version) {
    const auto plain = DecipherStored(stored, version);
    if (!plain) {
        KeepDamagedRecord(stored,
                          std::string("cannot be deciphered (") + CipherErrorName(plain.Error()) + ")");
        return;
    }
    const auto read = ReadPlayerRecordKeys(plain.Value(), m_CharacterSkinData.size());
    if (!read) {
        KeepDamagedRecord(stored, "is not a player record (" + read.Error().ToString() + ")");
        return;
    }
    ApplyRecord(read.Value().record);
    const RecordRead& keys = read.Value();
    if (keys.problems.empty() && keys.unknownKeys.empty()) return;
    std::string reason;
    if (!keys.problems.empty()) {
        reason = "has keys that do not read (";
        for (size_t i = 0; i < keys.problems.size(); ++i)
            reason += (i ? "; " : "") + keys.problems[i].ToString();
        reason += "); the other keys are kept";
    }
    // A save writes only the record's own keys: whatever else the text holds (a key garbled in
    // storage, with its value) would be gone after it.
    if (!keys.unknownKeys.empty())
        reason += (reason.empty() ? "" : "; it ") + UnknownKeysReason(keys.unknownKeys);
    KeepDamagedRecord(stored, reason);
}

void DataManager::ApplyRecord(const PlayerRecord& record) {
    m_Gold->SetInt(record.gold);
    m_HighScore->SetFloat(record.highScore);
    // A selection outside the table (a record from a build with more characters, or edited by
    // hand) shows the first character, which every player owns; screens index the table with it.
    // The record keeps the stored one until the player picks another.
    m_StoredCharacterSkinSelect = record.characterSkinSelect;
    const bool selectable =
        record.characterSkinSelect >= 0 && record.characterSkinSelect < characterSkinCount();
    m_SelectedCharacterSkinIndex = selectable ? record.characterSkinSelect : 0;
    m_CharacterSkinHave = record.characterSkinHave;
}

PlayerRecord DataManager::CurrentRecord() const {
    PlayerRecord record;
    record.gold = GetGold();
    record.highScore = GetHighScore();
    record.characterSkinSelect = m_StoredCharacterSkinSelect;
    record.characterSkinHave = m_CharacterSkinHave;
    return record;
}

// A stored record that cannot be read (or only in part) must not cost the player the game: the
// store starts with what did read and defaults for the rest, but first the stored text is kept
// under "THE_Data_Damaged_<local time in ticks>", so support (or the save inspector) can recover
// it. The record is then saved at once, in the same flush as the copy, so "THE_Data" is readable
// again and the next start does not make another copy of the same text.
void DataManager::KeepDamagedRecord(std::string_view stored, const std::string& reason) {
    if (!m_Preferences) return;
    if (!m_IsTableReadable) {
        std::cerr << "vinefall: the stored player record " << reason << "; it is left as it is\n";
        return;
    }
    const std::string base = std::string(valDamagedSaveDataPrefix) + std::to_string(NowTicks());
    std::string key = base;
    for (int n = 1; m_Preferences->HasKey(key); ++n) key = base + "_" + std::to_string(n);
    m_Preferences->SetString(key, stored);
    std::cerr << "vinefall: the stored player record " << reason << "; the record is kept as \"" << key
              << "\" in " << m_Preferences->path() << '\n';
    Save();
}

void DataManager::Save() {
    if (!m_IsTableReadable) {
        // Without the character table the store sees only part of the record; writing it could
        // cut what the player owns. The record on the device stays as it is.
        m_IsDataChanged = false;
        return;
    }
    const std::string stored = Encipher(WritePlayerRecord(CurrentRecord()));
    if (m_Preferences) {
        if (m_TimerWithEverySave) WriteFreeGoldTimer();
        m_Preferences->SetString(valSaveDataID, stored);
        m_Preferences->SetInt(valSaveVersionID, valSaveVersion);
        // A failed write keeps every value in memory; the next flush tries again.
        if (!m_Preferences->Flush()) std::cerr << "vinefall: " << m_Preferences->lastError() << '\n';
    }
    m_IsDataChanged = false;
}

// --- gold, high score and characters -------------------------------------------------------------

int DataManager::GetGold() const {
    return m_Gold ? m_Gold->GetInt() : 0;
}

void DataManager::AddGold(int addCount) {
    if (!m_Gold) return;
    // Saturates at the ends of the int range: a wrapped sum would turn a rich player's gold negative.
    m_Gold->SetInt(SaturateToInt(std::int64_t{GetGold()} + addCount));
    Notify(DataListenerRole::HomeScreen, &IDataListener::UpdateGold);
    m_IsDataChanged = true;
}

bool DataManager::UseGold(int useCount) {
    if (!m_Gold || GetGold() < useCount) return false;
    m_Gold->SetInt(SaturateToInt(std::int64_t{GetGold()} - useCount));
    Notify(DataListenerRole::HomeScreen, &IDataListener::UpdateGold);
    m_IsDataChanged = true;
    return true;
}

float DataManager::GetHighScore() const {
    return m_HighScore ? m_HighScore->GetFloat() : 0.0f;
}

bool DataManager::SetHighScore(float meter) {
    if (!m_HighScore || !(meter > GetHighScore())) return false;
    m_HighScore->SetFloat(meter);
    Notify(DataListenerRole::HomeScreen, &IDataListener::UpdateHighScore);
    m_IsDataChanged = true;
    return true;
}

int DataManager::GetLeaderBoardScore(float score) {
    const float centimeters = score * 100.0f;
    if (std::isnan(centimeters)) return 0;
    return SaturateToInt(static_cast<std::int64_t>(std::clamp(centimeters, -2.0e9f, 2.0e9f)));
}

bool DataManager::GetCharacterSkinHave(int index) const {
    assert(index >= 0 && index < static_cast<int>(m_CharacterSkinHave.size()));
    return index >= 0 && index < static_cast<int>(m_CharacterSkinHave.size()) &&
           m_CharacterSkinHave[static_cast<size_t>(index)] == valSkinHaveChar;
}

void DataManager::AddCharacterSkin(int index) {
    assert(index >= 0 && index < static_cast<int>(m_CharacterSkinHave.size()));
    if (index < 0 || index >= static_cast<int>(m_CharacterSkinHave.size())) return;
    m_CharacterSkinHave[static_cast<size_t>(index)] = valSkinHaveChar;
    Notify(DataListenerRole::CharacterDialog, &IDataListener::UpdateCharacter);
    m_IsDataChanged = true;
}

void DataManager::UseCharacterSkin(int index) {
    assert(index >= 0 && index < characterSkinCount());
    if (index < 0 || index >= characterSkinCount()) return;
    m_SelectedCharacterSkinIndex = index;
    m_StoredCharacterSkinSelect = index;
    Notify(DataListenerRole::HomeScreen, &IDataListener::UpdateCharacter);
    Notify(DataListenerRole::CharacterDialog, &IDataListener::UpdateCharacter);
    m_IsDataChanged = true;
}

DataManager::SkinDataStruct DataManager::GetCharacterSkinData(int index) const {
    assert(index >= 0 && index < characterSkinCount());
    if (index < 0 || index >= characterSkinCount()) return {};
    return m_CharacterSkinData[static_cast<size_t>(index)];
}

// --- free gold -----------------------------------------------------------------------------------

void DataManager::WriteFreeGoldTimer() {
    m_Preferences->SetFloat(valDNFreeGoldTimer, m_FreeGoldTimer);
    m_Preferences->SetString(valDNLastedSec, std::to_string(NowTicks()));
}

void DataManager::StartFreeGoldTimer() {
    if (!m_Preferences) return;
    float timer = m_FirstConnect ? 0.0f : m_Preferences->GetFloat(valDNFreeGoldTimer, valFGTimeSec);
    // A stored NaN would never count down and hide the free gold for good.
    if (!std::isfinite(timer)) timer = valFGTimeSec;
    const std::int64_t last = ParseTicks(m_Preferences->GetString(valDNLastedSec, "600"));
    if (m_FirstConnect) {
        timer = 0;  // a fresh install has the free gold ready at once
    } else {
        // Wrapping subtraction: a garbled tick count must not overflow.
        const auto elapsed = static_cast<std::int64_t>(static_cast<std::uint64_t>(NowTicks()) -
                                                       static_cast<std::uint64_t>(last));
        timer = timer + static_cast<float>(elapsed) / -10000.0f / 1000.0f;
        if (timer >= valFGTimeSec) timer = valFGTimeSec;  // the clock was set back
    }
    m_FreeGoldTimer = timer;
}

void DataManager::AddFreeGold(int addCount) {
    AddGold(addCount);
    m_FreeGoldTimer = valFGTimeSec;
    Notify(DataListenerRole::HomeScreen, &IDataListener::UpdateFreeGold);
}

// --- cloud copy ----------------------------------------------------------------------------------

std::string DataManager::GetCloudSaveData() const {
    return m_Preferences ? m_Preferences->GetString(valSaveDataID, "") : std::string();
}

bool DataManager::CloudLoadData(std::string_view data) {
    if (data.empty()) return true;
    if (!m_Preferences) return false;
    const auto plain = DecipherStored(data, valSaveVersion);
    if (!plain || !ReadPlayerRecord(plain.Value(), m_CharacterSkinData.size()) || !m_IsTableReadable) {
        std::cerr
            << "vinefall: the cloud copy is not a readable player record; the record on the device stays\n";
        return false;
    }
    m_Preferences->SetString(valSaveDataID, data);
    m_Preferences->Flush();
    Load();
    return true;
}

}  // namespace vf

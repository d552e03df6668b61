/*
 * Runs the player store from creation to shutdown. Configure hands in the outside services before
 * OnCreate, which loads the character table, the keys, the record, the settings and the
 * translations in that order. Settings are written and flushed as they are set, while record
 * changes raise m_IsDataChanged and are saved in LateUpdate. Screens and players listen through
 * one slot per role, emptied by the token that RegisterListener returns. Enciphering uses the
 * BaseUtil when there is one and the store's own key material otherwise.
 */
#include "data/data_manager.h"

#include <cassert>
#include <iostream>
#include <utility>

#include "data/base64.h"
#include "data/base_util.h"
#include "data/leaderboard.h"
#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "data/utf.h"
#include "engine/engine.h"
#include "engine/first_instance.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "platform/device.h"

namespace vf {
namespace {

int ToStored(bool value) {
    return value ? 1 : 0;
}
// A boolean setting is on exactly when its stored int is 1.
bool FromStored(int stored) {
    return stored == 1;
}

// A view, not a copy: the bytes are good only while the text lives.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The pointers are kept without ownership, so what they point to must outlive its use here.
// Preferences left null are replaced by the engine's in OnCreate.
void DataManager::Configure(DataManagerSettings settings) {
    m_Preferences = settings.preferences;
    m_Device = settings.device;
    m_AssetFolder = std::move(settings.assetFolder);
    m_Leaderboard = settings.leaderboard;
    m_LeaderBoardID = std::move(settings.leaderBoardID);
    m_GachaGold = settings.gachaGold;
    m_TimerWithEverySave = settings.timerWithEverySave;
}

// Returns the slot by reference so that callers can fill or clear it. MusicPlayer leaves the
// switch for the final return, which gives the function a result on each path.
IDataListener*& DataManager::ListenerSlot(DataListenerRole role) {
    switch (role) {
        case DataListenerRole::HomeScreen:
            return m_HomeScreen;
        case DataListenerRole::CharacterDialog:
            return m_CharacterDialog;
        case DataListenerRole::MusicPlayer:
            break;
    }
    return m_MusicPlayer;
}

// Takes the role over from an earlier listener without telling it. The token's callback captures
// this store, which is why it is tied to m_ListenerAnchor.
engine::Connection DataManager::RegisterListener(DataListenerRole role, IDataListener* listener) {
    ListenerSlot(role) = listener;
    // A token whose listener has been replaced meanwhile leaves the newer one in place.
    return engine::Connection(m_ListenerAnchor.Weak(), [this, role, listener] {
        IDataListener*& slot = ListenerSlot(role);
        if (slot == listener) slot = nullptr;
    });
}

void DataManager::Notify(DataListenerRole role, void (IDataListener::*call)()) {
    if (IDataListener* listener = ListenerSlot(role)) (listener->*call)();
}

// --- lifecycle ---------------------------------------------------------------------------------

void DataManager::OnCreate() {
    // A later copy stops before it loads anything. OnEnable, Start and OnDestroy test instance()
    // for the same reason: a copy saving at its end would overwrite the record with its defaults.
    if (!engine::KeepFirstInstance(*this, s_instance)) return;
    if (!m_Preferences) m_Preferences = engine().preferences();
    assert(m_Preferences && "DataManager needs a preferences store");
    // The table comes before Load() because the record's ownership flags and selection are matched
    // to its rows, and because an unreadable table forbids writing the record.
    LoadCharacterTable();
    DeriveKeys();
    Load();
    m_UserID = m_Device ? m_Device->UniqueIdentifier() : std::string();
    ReadSettings();
    StartFreeGoldTimer();
    BuildTranslation();
    engine().DontDestroyOnLoad(&gameObject());
}

void DataManager::OnEnable() {
    // Needs the character rows and the translations, both loaded in OnCreate.
    if (instance() == this) FillCharacterTexts();
}

void DataManager::Start() {
    if (instance() != this || !m_Leaderboard) return;
    // Sends the best from the record once at the start, so a leaderboard set after creation but
    // before the first frame still receives it.
    m_Leaderboard->SetLeaderBoardScore(m_LeaderBoardID, GetLeaderBoardScore(GetHighScore()));
}

void DataManager::LateUpdate() {
    // The outer test makes the notice fire once per countdown: 0.01 s left and a 0.016 s frame
    // give -0.006 and a call, and the next frame skips the block.
    if (m_FreeGoldTimer > 0) {
        m_FreeGoldTimer -= time().deltaTime;
        if (m_FreeGoldTimer <= 0) Notify(DataListenerRole::HomeScreen, &IDataListener::UpdateFreeGold);
    }
    if (m_IsDataChanged) Save();
}

void DataManager::OnDestroy() {
    if (instance() != this || !m_Preferences) return;
    // The timer goes first because Save() flushes the preferences, which carries the timer's keys
    // along.
    WriteFreeGoldTimer();
    Save();
}

// --- creation steps ----------------------------------------------------------------------------

BaseUtil* DataManager::CipherUtil() const {
    return m_BaseUtil ? m_BaseUtil.Get() : BaseUtil::instance();
}

// The utility derives the same key for the record as it starts: taken from it, the start derives
// it once (a derivation is a few milliseconds).
void DataManager::DeriveKeys() {
    // Key and IV are copied, so the store can decipher later without asking the utility again.
    if (BaseUtil* util = CipherUtil()) {
        m_Keys = util->Keys();
        m_Iv = util->Iv();
        return;
    }
    SaveCipher cipher{SaveCipherSettings::Default()};
    m_Keys = cipher.Keys();
    m_Iv = cipher.Iv();
}

void DataManager::LoadCharacterTable() {
    // The vf:: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    CharacterTableLoad load =
        vf::LoadCharacterTable(m_AssetFolder + "/" + std::string(valCharacterTableFile));
    for (const CharacterTableError& error : load.errors)
        std::cerr << "vinefall: " << error.ToString() << '\n';
    // Must be asked before the rows are moved out below, since IsReadable() takes an empty row
    // list for an unreadable table.
    m_IsTableReadable = load.IsReadable();
    if (!m_IsTableReadable)
        std::cerr << "vinefall: without the character table the player record is read but not written\n";
    m_CharacterSkinData = std::move(load.rows);
}

void DataManager::ReadSettings() {
    if (!m_Preferences) return;
    // The default of 1 turns the three switches on at a first start. A stored value other than 1
    // reads as off.
    m_SettingBGM = FromStored(m_Preferences->GetInt(valDNSettingBGM, 1));
    m_SettingSE = FromStored(m_Preferences->GetInt(valDNSettingSE, 1));
    m_SettingTutorial = FromStored(m_Preferences->GetInt(valDNSettingTutorial, 1));
    // The system language is only the default: the key is written by the setter alone, so until
    // the player picks a language each start follows the device anew.
    const int systemLanguage = m_Device ? m_Device->SystemLanguage() : m_SettingLanaguage;
    // Without a device the fallback is the language already held, which is English unless it was
    // changed before.
    m_SettingLanaguage = m_Preferences->GetInt(valDNSettingLanguage, systemLanguage);
}

void DataManager::BuildTranslation() {
    m_Translation = m_AssetFolder + "/" + std::string(valTranslationFile);
    TranslationTable::LoadResult load = TranslationTable::LoadFile(m_Translation);
    // Errors are logged and do not stop the start; the table that came back with them is used.
    for (const TranslationLoadError& error : load.errors)
        std::cerr << "vinefall: " << error.ToString() << '\n';
    m_TranslationText = std::move(load.table);
}

void DataManager::FillCharacterTexts() {
    for (SkinDataStruct& row : m_CharacterSkinData) {
        // A missing translation yields the key itself, so a row with id "cat" and no entry shows
        // "cat_Name".
        row.name = GetTranslation(row.id + "_Name");
        row.explain = GetTranslation(row.id + "_Explain");
    }
}

// --- settings ----------------------------------------------------------------------------------

void DataManager::WriteSetting(std::string_view key, int value) {
    if (!m_Preferences) return;
    m_Preferences->SetInt(key, value);
    m_Preferences->Flush();
}

void DataManager::settingBGM(bool value) {
    m_SettingBGM = value;
    WriteSetting(valDNSettingBGM, ToStored(value));
    // Comes after the new value is set, so a listener that reads settingBGM() in the call sees it.
    Notify(DataListenerRole::MusicPlayer, &IDataListener::UpdateSettingBGM);
}

void DataManager::settingSE(bool value) {
    m_SettingSE = value;
    WriteSetting(valDNSettingSE, ToStored(value));
}

void DataManager::settingTutorial(bool value) {
    m_SettingTutorial = value;
    WriteSetting(valDNSettingTutorial, ToStored(value));
}

// Once this has written the key, later starts use the stored language instead of the device's.
void DataManager::settingLanaguage(int value) {
    m_SettingLanaguage = value;
    WriteSetting(valDNSettingLanguage, value);
}

// --- translations ------------------------------------------------------------------------------

TranslationDataStruct DataManager::GetTranslation(std::string_view id) const {
    return m_TranslationText.GetTranslation(id);
}

std::string DataManager::GetCurrentTranslation(std::string_view id) const {
    return m_TranslationText.GetCurrentTranslation(id, m_SettingLanaguage);
}

const std::string& DataManager::GetCurrentTranslation(const TranslationDataStruct& data) const {
    return SelectLanguageText(data, m_SettingLanaguage);
}

void DataManager::ChangeLanguage() {
    settingLanaguage(NextLanguage(m_SettingLanaguage));
}

// --- cipher --------------------------------------------------------------------------------------

Result<std::string, CipherError> DataManager::Decypt(std::string_view input) {
    const auto enciphered = Base64Decode(input);
    if (!enciphered) return Failure{CipherError::BadBase64};
    auto plain = Decrypt(*enciphered);
    if (!plain) return Failure{plain.Error()};
    const auto& bytes = plain.Value();
    return RepairUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Result<std::vector<std::uint8_t>, CipherError> DataManager::Decrypt(
    std::span<const std::uint8_t> bytesToBeDecrypted) {
    if (m_Keys == AesKey{}) DeriveKeys();  // called before the store's creation
    return AesCbcDecipher(m_Keys, m_Iv, bytesToBeDecrypted, CbcPadding::Pkcs7);
}

// Version 0 records are read with the store's own key material. Later ones go through the utility,
// or through the same fallback as Encipher when there is none.
Result<std::string, CipherError> DataManager::DecipherStored(std::string_view stored, int version) {
    if (version == 0) return Decypt(stored);
    BaseUtil* util = CipherUtil();
    return util ? util->AESDecrypt(stored) : Decypt(stored);
}

// Must stay the counterpart of DecipherStored: a change of route or format on one side alone makes
// saved records unreadable.
std::string DataManager::Encipher(std::string_view json) {
    if (BaseUtil* util = CipherUtil()) return util->AESEncrypt(json);
    if (m_Keys == AesKey{}) DeriveKeys();
    // Base64 comes last because the enciphered bytes are not text and the record is stored as a
    // string.
    return Base64Encode(AesCbcEncipher(m_Keys, m_Iv, AsBytes(json), CbcPadding::Pkcs7).Value());
}

std::int64_t DataManager::NowTicks() const {
    // 0 means that there is no device, not a moment in time.
    return m_Device ? m_Device->Now().ticks : 0;
}

}  // namespace vf

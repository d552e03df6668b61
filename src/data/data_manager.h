#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/character_table.h"
#include "data/data_listener.h"
#include "data/result.h"
#include "data/save_crypto.h"
#include "data/translation_table.h"
#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/fwd.h"
#include "engine/ref.h"

namespace vf::platform {
class IDevice;
}

namespace vf {

class BaseUtil;
class HighSecureInt;
class HighSecureString;
class ILeaderboard;
struct PlayerRecord;

// What the store needs from outside, set by the scene builder before the store's object is created.
struct DataManagerSettings {
    engine::Preferences* preferences = nullptr;  // the engine's preferences when left out
    platform::IDevice* device = nullptr;
    std::string assetFolder;              // holds data/characters.json and data/translations.tsv
    ILeaderboard* leaderboard = nullptr;  // may also come later through SetLeaderboard
    std::string leaderBoardID;
    int gachaGold = 0;  // the price of one character draw
    // Every save also writes the free-gold timer and the time, as the shutdown does: for a page,
    // which is closed or reloaded without any shutdown, so that the timer is never lost.
    bool timerWithEverySave = false;
};

// The persistent store of everything the player keeps between starts: gold and high score (held
// masked), owned and selected characters in the enciphered player record, the four settings under
// their own preferences keys, the shop's free-gold timer, and the character and translation tables.
// One store lives from start-up to shutdown; a later copy destroys itself when created. The record
// is saved at the end of any frame in which it changed (at most once per frame), at first start,
// on Save() and at shutdown.
class DataManager : public engine::Behaviour {
public:
    using SkinDataStruct = vf::SkinDataStruct;

    // Preferences keys
    static constexpr std::string_view valSaveDataID = "THE_Data";
    static constexpr std::string_view valSaveVersionID = "DataVersion";
    static constexpr std::string_view valDNFreeGoldTimer = "FreeGoldTimer";
    static constexpr std::string_view valDNLastedSec = "LastedSec";
    static constexpr std::string_view valDNSettingBGM = "SettingBGM";
    static constexpr std::string_view valDNSettingSE = "SettingSE";
    static constexpr std::string_view valDNSettingTutorial = "SettingTutorial";
    static constexpr std::string_view valDNSettingLanguage = "SettingLanguage";
    // A record that cannot be read is kept under this prefix followed by the local time in ticks.
    static constexpr std::string_view valDamagedSaveDataPrefix = "THE_Data_Damaged_";
    static constexpr int valSaveVersion = 1;

    static constexpr int valFGTimeSec = 600;
    static constexpr char16_t valSkinHaveChar = u'y';
    static constexpr char16_t valSkinNotHaveChar = u'n';

    // Asset files, relative to the asset folder
    static constexpr std::string_view valCharacterTableFile = "data/characters.json";
    static constexpr std::string_view valTranslationFile = "data/translations.tsv";

    static DataManager* instance() { return s_instance.Get(); }

    // Wiring; call before the store's object is created (inside the scene's construction).
    void Configure(DataManagerSettings settings);
    // Used on the first frame; the owner clears it (nullptr) before it goes away.
    void SetLeaderboard(ILeaderboard* leaderboard) { m_Leaderboard = leaderboard; }
    ILeaderboard* leaderboard() const { return m_Leaderboard; }
    // `listener` gets the calls of `role` until another listener takes the role or the token goes.
    [[nodiscard]] engine::Connection RegisterListener(DataListenerRole role, IDataListener* listener);

    int gachaGold() const { return m_GachaGold; }
    bool firstConnect() const { return m_FirstConnect; }
    void firstConnect(bool value) { m_FirstConnect = value; }
    bool isFreeGold() const { return m_FreeGoldTimer <= 0; }
    float freeGoldTimer() const { return m_FreeGoldTimer; }

    std::string GetUserID() const { return m_UserID; }

    int GetGold() const;
    void AddGold(int addCount);
    // False, with nothing changed, when there is less gold than `useCount`.
    bool UseGold(int useCount);
    float GetHighScore() const;
    // True when `meter` became the new best.
    bool SetHighScore(float meter);
    // The leaderboard holds centimeters: `score` x 100, cut toward zero.
    static int GetLeaderBoardScore(float score);

    bool GetCharacterSkinHave(int index) const;
    void AddCharacterSkin(int index);
    // Selects the character; ownership is the caller's concern.
    void UseCharacterSkin(int index);
    int characterSkinCount() const { return static_cast<int>(m_CharacterSkinData.size()); }
    // False when the character table could not be read; the store then never writes the record.
    bool isCharacterTableReadable() const { return m_IsTableReadable; }
    // A copy of row `index` (0 .. characterSkinCount() - 1).
    SkinDataStruct GetCharacterSkinData(int index) const;
    int GetSelectedCharacterSkinIndex() const { return m_SelectedCharacterSkinIndex; }

    // Grants the free gold and restarts the timer at 600 s.
    void AddFreeGold(int addCount);

    // Reads the stored record into the store (defaults for what is absent or unreadable).
    void Load();
    // Writes the record now, enciphered, and flushes the preferences.
    void Save();

    // The stored record text as it is kept (empty when there is none).
    std::string GetCloudSaveData() const;
    // Replaces the stored record with a cloud copy and reloads it. Empty text changes nothing; so
    // does text that cannot be deciphered or read as a record, so a bad download never costs the
    // player the record on the device. False when a text was given and refused.
    bool CloudLoadData(std::string_view data);

    bool settingBGM() const { return m_SettingBGM; }
    // Also tells the music player, when one is registered, to turn the music on or off.
    void settingBGM(bool value);
    bool settingSE() const { return m_SettingSE; }
    void settingSE(bool value);
    bool settingTutorial() const { return m_SettingTutorial; }
    void settingTutorial(bool value);
    int settingLanaguage() const { return m_SettingLanaguage; }
    void settingLanaguage(int value);

    // The row's three texts; for a missing key, all three are `id`.
    TranslationDataStruct GetTranslation(std::string_view id) const;
    // The text of the current language; `id` when missing.
    std::string GetCurrentTranslation(std::string_view id) const;
    const std::string& GetCurrentTranslation(const TranslationDataStruct& data) const;
    // Korean -> English -> Japanese -> Korean (any other language -> Korean), stored at once.
    void ChangeLanguage();
    static std::string RemoveQuotes(std::string_view str) { return vf::RemoveQuotes(str); }

    // Deciphers a stored text with the store's own key material (records of version 0).
    Result<std::string, CipherError> Decypt(std::string_view input);
    Result<std::vector<std::uint8_t>, CipherError> Decrypt(std::span<const std::uint8_t> bytesToBeDecrypted);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<DataManager> s_instance;

public:
    // Scene settings
    engine::Ref<BaseUtil> m_BaseUtil;
    int m_GachaGold = 0;

private:
    std::vector<SkinDataStruct> m_CharacterSkinData;
    std::string m_Translation;  // path of the translation table
    TranslationTable m_TranslationText;
    std::string m_UserID;
    bool m_FirstConnect = true;
    engine::Ref<HighSecureInt> m_Gold;
    engine::Ref<HighSecureString> m_HighScore;

public:
    int m_SelectedCharacterSkinIndex = 0;

private:
    // The whole stored ownership string: at least one flag per table row, and the flags of rows
    // this build's table lacks, which are written back untouched.
    std::u16string m_CharacterSkinHave;
    // The selection as stored; m_SelectedCharacterSkinIndex shows the first character when it lies
    // outside the table, and the record keeps this one.
    int m_StoredCharacterSkinSelect = 0;
    // False when the character table could not be read: the record is then never written.
    bool m_IsTableReadable = true;

public:
    bool m_SettingBGM = true;
    bool m_SettingSE = true;
    bool m_SettingTutorial = true;
    int m_SettingLanaguage = valLanguageEnglish;

private:
    float m_FreeGoldTimer = 0;
    AesKey m_Keys{};
    AesIv m_Iv{};
    bool m_IsDataChanged = false;

    // The utility whose cipher the record uses: the one wired in, else the live one, else none.
    BaseUtil* CipherUtil() const;

    // Creation steps
    void DeriveKeys();
    void LoadCharacterTable();
    void ReadSettings();
    void StartFreeGoldTimer();
    // Writes the timer and the local time for the next start to count the time away from.
    void WriteFreeGoldTimer();
    void BuildTranslation();
    void FillCharacterTexts();

    // Record
    void SpawnHolders();
    void ReadStoredRecord(const std::string& stored, int version);
    void ApplyRecord(const PlayerRecord& record);
    PlayerRecord CurrentRecord() const;
    Result<std::string, CipherError> DecipherStored(std::string_view stored, int version);
    std::string Encipher(std::string_view json);
    void KeepDamagedRecord(std::string_view stored, const std::string& reason);
    std::int64_t NowTicks() const;

    void WriteSetting(std::string_view key, int value);
    IDataListener*& ListenerSlot(DataListenerRole role);
    void Notify(DataListenerRole role, void (IDataListener::*call)());

    engine::Preferences* m_Preferences = nullptr;
    platform::IDevice* m_Device = nullptr;
    std::string m_AssetFolder;
    ILeaderboard* m_Leaderboard = nullptr;
    std::string m_LeaderBoardID;
    bool m_TimerWithEverySave = false;
    IDataListener* m_HomeScreen = nullptr;
    IDataListener* m_CharacterDialog = nullptr;
    IDataListener* m_MusicPlayer = nullptr;
    engine::ConnectionAnchor m_ListenerAnchor;
};

}  // namespace vf

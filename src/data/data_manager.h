#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/character_table.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace engine {
class Preferences;
}
namespace vf::platform {
class IDevice;
}

namespace vf {

// What the store needs from outside, set by the scene builder before the store's object is created.
struct DataManagerSettings {
    engine::Preferences* preferences = nullptr;  // the engine's preferences when left out
    platform::IDevice* device = nullptr;
    std::string assetFolder;  // holds data/characters.json and data/translations.tsv
};

// The persistent store of the player's data: the character table, the selected character and the
// four settings, each setting under its own preferences key and written by its setter at once.
// One store lives from start-up to shutdown; a later copy destroys itself when created.
class DataManager : public engine::Behaviour {
public:
    using SkinDataStruct = vf::SkinDataStruct;

    static constexpr std::string_view valDNSettingBGM = "SettingBGM";
    static constexpr std::string_view valDNSettingSE = "SettingSE";
    static constexpr std::string_view valDNSettingTutorial = "SettingTutorial";
    static constexpr std::string_view valDNSettingLanguage = "SettingLanguage";
    static constexpr std::string_view valCharacterTableFile = "data/characters.json";

    static DataManager* instance() { return s_instance.Get(); }

    // Wiring; call before the store's object is created (inside the scene's construction).
    void Configure(DataManagerSettings settings);

    int characterSkinCount() const { return static_cast<int>(m_CharacterSkinData.size()); }
    // A copy of row `index` (0 .. characterSkinCount() - 1).
    SkinDataStruct GetCharacterSkinData(int index) const;
    int GetSelectedCharacterSkinIndex() const { return m_SelectedCharacterSkinIndex; }

    bool settingBGM() const { return m_SettingBGM; }
    // Also turns the scene's music on or off when a music player exists.
    void settingBGM(bool value);
    bool settingSE() const { return m_SettingSE; }
    void settingSE(bool value);
    bool settingTutorial() const { return m_SettingTutorial; }
    void settingTutorial(bool value);
    int settingLanaguage() const { return m_SettingLanaguage; }
    void settingLanaguage(int value);

private:
    static inline engine::Ref<DataManager> s_instance;

    std::vector<SkinDataStruct> m_CharacterSkinData;

public:
    int m_SelectedCharacterSkinIndex = 0;
    bool m_SettingBGM = true;
    bool m_SettingSE = true;
    bool m_SettingTutorial = true;
    int m_SettingLanaguage = 10;

protected:
    void OnCreate() override;

private:
    void LoadCharacterTable();
    void ReadSettings();
    void WriteSetting(std::string_view key, int value);

    engine::Preferences* m_Preferences = nullptr;
    platform::IDevice* m_Device = nullptr;
    std::string m_AssetFolder;
};

}  // namespace vf

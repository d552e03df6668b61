#include "data/data_manager.h"

#include <cassert>
#include <iostream>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "framework/game_bgm.h"
#include "platform/device.h"

namespace vf {
namespace {

int ToStored(bool value) { return value ? 1 : 0; }
// A boolean setting is on exactly when its stored int is 1.
bool FromStored(int stored) { return stored == 1; }

}  // namespace

void DataManager::Configure(DataManagerSettings settings) {
    m_Preferences = settings.preferences;
    m_Device = settings.device;
    m_AssetFolder = std::move(settings.assetFolder);
}

void DataManager::OnCreate() {
    if (DataManager* first = instance(); first && first != this) {
        engine().Destroy(&gameObject());
        return;
    }
    s_instance = this;
    if (!m_Preferences) m_Preferences = engine().preferences();
    assert(m_Preferences && "DataManager needs a preferences store");
    LoadCharacterTable();
    ReadSettings();
    engine().DontDestroyOnLoad(&gameObject());
}

void DataManager::LoadCharacterTable() {
    CharacterTableLoad load = vf::LoadCharacterTable(m_AssetFolder + "/" + std::string(valCharacterTableFile));
    for (const CharacterTableError& error : load.errors) std::cerr << "vinefall: " << error.ToString() << '\n';
    m_CharacterSkinData = std::move(load.rows);
}

void DataManager::ReadSettings() {
    if (!m_Preferences) return;
    m_SettingBGM = FromStored(m_Preferences->GetInt(valDNSettingBGM, 1));
    m_SettingSE = FromStored(m_Preferences->GetInt(valDNSettingSE, 1));
    m_SettingTutorial = FromStored(m_Preferences->GetInt(valDNSettingTutorial, 1));
    // The system language is only the default: the key is written by the setter alone, so until
    // the player picks a language each start follows the device anew.
    const int systemLanguage = m_Device ? m_Device->SystemLanguage() : m_SettingLanaguage;
    m_SettingLanaguage = m_Preferences->GetInt(valDNSettingLanguage, systemLanguage);
}

void DataManager::WriteSetting(std::string_view key, int value) {
    if (!m_Preferences) return;
    m_Preferences->SetInt(key, value);
    m_Preferences->Flush();
}

DataManager::SkinDataStruct DataManager::GetCharacterSkinData(int index) const {
    assert(index >= 0 && index < characterSkinCount());
    if (index < 0 || index >= characterSkinCount()) return {};
    return m_CharacterSkinData[static_cast<size_t>(index)];
}

void DataManager::settingBGM(bool value) {
    m_SettingBGM = value;
    WriteSetting(valDNSettingBGM, ToStored(value));
    if (GameBGM* music = GameBGM::instance()) music->UpdateOnOff();
}

void DataManager::settingSE(bool value) {
    m_SettingSE = value;
    WriteSetting(valDNSettingSE, ToStored(value));
}

void DataManager::settingTutorial(bool value) {
    m_SettingTutorial = value;
    WriteSetting(valDNSettingTutorial, ToStored(value));
}

void DataManager::settingLanaguage(int value) {
    m_SettingLanaguage = value;
    WriteSetting(valDNSettingLanguage, value);
}

}  // namespace vf

#pragma once

// Interim slice of the player data store: the settings and the character table a run reads.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

class DataManager : public engine::Behaviour {
public:
    struct SkinDataStruct {
        std::string path;
        std::string id;
    };

    static DataManager* instance() { return s_instance.Get(); }

    std::vector<SkinDataStruct> m_CharacterSkinData{{"Characters/Monkey/", "Char_Monkey"}};
    int m_SelectedCharacterSkinIndex = 0;
    bool m_SettingBGM = true;
    bool m_SettingSE = true;
    bool m_SettingTutorial = false;
    int m_SettingLanaguage = 10;

    SkinDataStruct GetCharacterSkinData(int index) const { return m_CharacterSkinData[index]; }
    bool settingTutorial() const { return m_SettingTutorial; }
    void settingTutorial(bool v) { m_SettingTutorial = v; }

protected:
    void OnCreate() override { s_instance = this; }

private:
    static inline engine::Ref<DataManager> s_instance;
};

}  // namespace vf

#include "framework/game_bgm.h"

#include "data/data_manager.h"
#include "engine/audio_source.h"

namespace vf {

// Each scene's player replaces the previous scene's.
void GameBGM::OnCreate() {
    s_instance = this;
    if (DataManager* data = DataManager::instance())
        m_DataConnection = data->RegisterListener(DataListenerRole::MusicPlayer, this);
}

void GameBGM::Start() {
    UpdateOnOff();
}

void GameBGM::UpdateOnOff() {
    if (!m_AudioSource) return;
    const DataManager* data = DataManager::instance();
    const bool on = data ? data->settingBGM() : true;  // the setting's default without a store
    if (!on) {
        m_AudioSource->Stop();
    } else if (!m_AudioSource->isPlaying()) {
        m_AudioSource->Play();
    }
}

}  // namespace vf

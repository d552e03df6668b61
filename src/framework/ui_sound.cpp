#include "framework/ui_sound.h"

#include <string>

#include "data/data_manager.h"
#include "engine/audio_source.h"
#include "engine/ui/button.h"

namespace vf::ui {

void PlaySound(engine::AudioSource* source, std::string_view clip) {
    const DataManager* data = DataManager::instance();
    if (!source || (data && !data->m_SettingSE)) return;
    source->PlayOneShot(engine::AudioClip(std::string(clip)));
}

engine::Connection AddClickSound(engine::Button& button, engine::AudioSource* source) {
    return button.onClick.AddListener([source] { PlaySound(source, kClickSound); });
}

}  // namespace vf::ui

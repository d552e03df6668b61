/*
 * Gives buttons and toggles their click sound by adding listeners that all end in PlaySound, where
 * the setting is checked at the moment of playing.
 */
#include "framework/ui_sound.h"

#include <string>
#include <vector>

#include "data/data_manager.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace vf::ui {

void PlaySound(engine::AudioSource* source, std::string_view clip) {
    // Without a DataManager the sound still plays, as there is no setting to forbid it.
    const DataManager* data = DataManager::instance();
    if (!source || (data && !data->m_SettingSE)) return;
    source->PlayOneShot(engine::AudioClip(std::string(clip)));
}

engine::Connection AddClickSound(engine::Button& button, engine::AudioSource* source) {
    // The listener keeps the bare source pointer, so the source must outlive the connection.
    return button.onClick.AddListener([source] { PlaySound(source, kClickSound); });
}

void AddClickSounds(engine::GameObject& root, engine::AudioSource* source, engine::Connections& into) {
    std::vector<engine::Button*> buttons;
    root.GetComponentsInChildren(buttons, true);
    for (engine::Button* button : buttons) into += AddClickSound(*button, source);
    std::vector<engine::Toggle*> toggles;
    root.GetComponentsInChildren(toggles, true);
    for (engine::Toggle* toggle : toggles)
        into += toggle->onValueChanged.AddListener([source](bool) { PlaySound(source, kClickSound); });
}

}  // namespace vf::ui

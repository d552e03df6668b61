#pragma once

#include <string_view>

#include "engine/connection.h"
#include "engine/fwd.h"

namespace vf::ui {

// The interface's own sounds, made by the build from assets/sound.
inline constexpr std::string_view kClickSound = "ui_click";
inline constexpr std::string_view kPopupSound = "ui_popup";

// Plays `clip` once on `source` while the sound-effect setting is on; nothing without a source.
void PlaySound(engine::AudioSource* source, std::string_view clip);
// Every click of `button` plays the click sound on `source`.
[[nodiscard]] engine::Connection AddClickSound(engine::Button& button, engine::AudioSource* source);
// Every button and toggle under `root` (inactive ones too) plays the click sound on `source` when
// pressed; the listeners go into `into`, so they end with their owner.
void AddClickSounds(engine::GameObject& root, engine::AudioSource* source, engine::Connections& into);

}  // namespace vf::ui

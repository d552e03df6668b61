#pragma once

#include <string_view>

#include "engine/fwd.h"

namespace vf {

class GameBGM;

inline constexpr const char* kMenuMusicTemplate = "Music/MenuBGM";
inline constexpr const char* kGameMusicTemplate = "Music/GameBGM";
inline constexpr const char* kMenuMusicClip = "music_menu";
inline constexpr const char* kGameMusicClip = "music_game";

// The music objects of the menu and of a run: a looping music source with a GameBGM.
void RegisterMusicTemplates(engine::TemplateRegistry& registry);

// Makes the run's music object in the scene being built.
GameBGM* SpawnGameMusic(engine::Engine& engine, engine::GameObject* parent = nullptr);

}  // namespace vf

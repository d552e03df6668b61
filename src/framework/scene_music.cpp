/*
 * Registers one template each for the menu and the run music, both put together by BuildMusic, and
 * creates the run's music object from its template. RegisterMusicTemplates has to run before
 * SpawnGameMusic, which looks its template up by name.
 */
#include "framework/scene_music.h"

#include <string>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/template_registry.h"
#include "framework/game_bgm.h"

namespace vf {

namespace {
void BuildMusic(engine::GameObject& root, const char* clip, float volume) {
    // The GameBGM and its audio source sit on the same object, linked through m_AudioSource.
    auto* bgm = root.AddComponent<GameBGM>();
    bgm->m_AudioSource = root.AddComponent<engine::AudioSource>();
    bgm->m_AudioSource->SetClip(engine::AudioClip(clip));
    bgm->m_AudioSource->SetMusic(true);
    bgm->m_AudioSource->SetLoop(true);
    bgm->m_AudioSource->SetVolume(volume);
}
}  // namespace

void RegisterMusicTemplates(engine::TemplateRegistry& registry) {
    registry.Register(kMenuMusicTemplate,
                      [](engine::GameObject& root) { BuildMusic(root, kMenuMusicClip, 0.8f); });
    registry.Register(kGameMusicTemplate,
                      [](engine::GameObject& root) { BuildMusic(root, kGameMusicClip, 0.7f); });
}

GameBGM* SpawnGameMusic(engine::Engine& engine, engine::GameObject* parent) {
    engine::GameObject* music = engine.Instantiate(engine.templates().Load(kGameMusicTemplate), parent);
    // Callers get null when no object could be instantiated.
    return music ? music->GetComponent<GameBGM>() : nullptr;
}

}  // namespace vf

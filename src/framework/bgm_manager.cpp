/*
 * Keeps one music player alive across scenes and starts whatever clip it is handed.
 */
#include "framework/bgm_manager.h"

#include "engine/engine.h"
#include "engine/first_instance.h"
#include "engine/game_object.h"

namespace vf {

void BGMManager::OnCreate() {
    // A rejected duplicate must not be marked to outlive its scene.
    if (!engine::KeepFirstInstance(*this, s_instance)) return;
    engine().DontDestroyOnLoad(&gameObject());
}

void BGMManager::PlayBGM(const engine::AudioClip& clip) {
    if (!m_AudioSource) return;
    m_AudioSource->SetClip(clip);
    m_AudioSource->Play();
}

}  // namespace vf

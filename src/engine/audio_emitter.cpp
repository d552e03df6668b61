/*
 * Passes one sound source's settings to the audio system and keeps the handle of the single voice
 * it follows.
 */
#include "engine/audio_emitter.h"

#include "engine/audio_system.h"

namespace engine {

void AudioEmitter::SetVolume(float volume) {
    m_volume = ClampVolume(volume);
    m_system->SetVolume(m_voice, m_volume);
}

void AudioEmitter::Play() {
    Stop();
    m_voice = m_system->Play(m_clip, m_volume, m_loop);
}

void AudioEmitter::PlayOnce(ClipId clip, float volumeScale) {
    m_system->Play(clip, m_volume * volumeScale, false);
}

void AudioEmitter::Stop() {
    m_system->Stop(m_voice);
    // Drops the handle, so later calls no longer refer to the stopped voice.
    m_voice = {};
}

bool AudioEmitter::IsPlaying() const {
    return m_system->IsPlaying(m_voice);
}

}  // namespace engine

#pragma once

#include "engine/audio_types.h"

namespace engine {

class AudioSystem;

// The playback state of one sound source (an object's clip, loop flag and volume, and the
// voice it is playing), ready for an AudioSource behaviour to wrap. Destroying the emitter
// stops its voice, so a removed object never leaves a loop running. The AudioSystem must
// outlive its emitters.
class AudioEmitter {
public:
    explicit AudioEmitter(AudioSystem& system) : m_system(&system) {}
    ~AudioEmitter() { Stop(); }
    AudioEmitter(const AudioEmitter&) = delete;
    AudioEmitter& operator=(const AudioEmitter&) = delete;

    // Takes effect at the next Play(); a voice already playing carries on.
    void SetClip(ClipId clip) { m_clip = clip; }
    ClipId Clip() const { return m_clip; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool Loop() const { return m_loop; }
    // Also applies to the voice playing now. Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const { return m_volume; }

    // Restarts the clip: the emitter's previous voice stops first.
    void Play();
    // Plays `clip` once at volume * volumeScale alongside whatever the emitter plays; the
    // emitter does not follow that voice, so Stop() leaves it to finish.
    void PlayOnce(ClipId clip, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const;

private:
    AudioSystem* m_system;
    ClipId m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    VoiceId m_voice;
};

}  // namespace engine

#include "engine/audio_source.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

void AudioSource::SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

void AudioSource::Play() {
    if (!clip_) return;
    ++playCount_;
    lastPlayed_ = clip_.name();
}

void AudioSource::Stop() {}

bool AudioSource::isPlaying() const { return false; }

void AudioSource::PlayOneShot(const AudioClip& clip, float) {
    if (!clip) return;
    ++playCount_;
    lastPlayed_ = clip.name();
}

}  // namespace engine

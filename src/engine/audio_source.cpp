#include "engine/audio_source.h"

#include "engine/audio_system.h"
#include "engine/engine.h"

namespace engine {

AudioSystem* AudioSource::Audio() {
    AudioSystem* audio = engine().audio();
    if (audio != system_) {
        system_ = audio;
        voice_ = {};
        for (CachedClip& c : cache_) c.loaded = false;
    }
    return audio;
}

ClipId AudioSource::Resolve(AudioSystem& audio, const std::string& name) {
    for (const CachedClip& c : cache_) {
        if (c.loaded && c.name == name) return c.id;
    }
    // A miss builds the path once; a clip that failed to load stays cached as invalid, so it is
    // neither looked for nor reported again.
    CachedClip& slot = cache_[nextCacheSlot_];
    nextCacheSlot_ = (nextCacheSlot_ + 1) % kCachedClips;
    const std::string& folder = engine().audioFolder();
    slot.name = name;
    slot.id = audio.LoadClip(folder.empty() ? name + ".wav" : folder + "/" + name + ".wav");
    slot.loaded = true;
    return slot.id;
}

void AudioSource::Count(const AudioClip& clip) {
    ++playCount_;
    lastPlayed_ = clip.name();
}

void AudioSource::SetVolume(float v) {
    volume_ = ClampVolume(v);
    if (AudioSystem* audio = Audio()) audio->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!clip_) return;
    Count(clip_);
    AudioSystem* audio = Audio();
    if (!audio) return;
    audio->Stop(voice_);
    voice_ = audio->Play(Resolve(*audio, clip_.name()), volume_, loop_);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = Audio()) audio->Stop(voice_);
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = engine().audio();
    return audio && audio == system_ && audio->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!clip) return;
    Count(clip);
    if (AudioSystem* audio = Audio()) audio->Play(Resolve(*audio, clip.name()), volume_ * volumeScale, false);
}

}  // namespace engine

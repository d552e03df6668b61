/*
 * Maps play, stop and volume requests to the music track or to a mixer voice. requested_ records
 * what was asked whether or not an audio system exists, and the request counts work the same way.
 * Ids are loaded on the first Play after SetClip that finds an audio system.
 */
#include "engine/audio_source.h"

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

AudioSystem* AudioSource::audio() const {
    return engine().audio();
}

bool AudioSource::OwnsCurrentMusic(const AudioSystem& system) const {
    // An unset id owns nothing, even if it equals the system's current one.
    return musicId_.IsValid() && system.CurrentMusic() == musicId_;
}

void AudioSource::SetClip(AudioClip c) {
    clip_ = std::move(c);
    idsLoaded_ = false;
}

void AudioSource::SetVolume(float v) {
    volume_ = ClampVolume(v);
    AudioSystem* system = audio();
    if (!system || !requested_) return;
    if (music_) {
        if (OwnsCurrentMusic(*system)) system->SetMusicVolume(volume_);
    } else {
        system->SetVolume(voice_, volume_);
    }
}

void AudioSource::Play() {
    if (!clip_) return;
    // Must come before the ids are reloaded: after SetClip, the old track can be recognised only
    // by the old musicId_.
    Stop();
    ++playCount_;
    lastPlayed_ = clip_.name();
    // Set before the audio system is looked up, so isPlaying reports a loop as playing without
    // one.
    requested_ = true;
    AudioSystem* system = audio();
    if (!system) return;
    if (!idsLoaded_) {
        idsLoaded_ = true;
        clipId_ = {};
        musicId_ = {};
        if (music_)
            musicId_ = system->LoadNamedMusic(clip_.name());
        else
            clipId_ = system->LoadNamedClip(clip_.name());
    }
    if (music_)
        system->PlayMusic(musicId_, loop_, volume_);
    else
        voice_ = system->Play(clipId_, volume_, loop_);
}

void AudioSource::Stop() {
    if (!requested_) return;
    requested_ = false;
    ++stopCount_;
    AudioSystem* system = audio();
    if (!system) return;
    if (music_) {
        // Another source may have started its own track since; that one plays on.
        if (OwnsCurrentMusic(*system)) system->StopMusic();
    } else {
        system->Stop(voice_);
        voice_ = {};
    }
}

bool AudioSource::isPlaying() const {
    if (!requested_) return false;
    const AudioSystem* system = audio();
    if (!system) return loop_;
    if (music_) return OwnsCurrentMusic(*system) && (loop_ || system->IsMusicPlaying());
    if (!system->IsDeviceOpen()) return loop_;
    return system->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!clip) return;
    ++playCount_;
    lastPlayed_ = clip.name();
    AudioSystem* system = audio();
    if (!system) return;
    // Only the last one-shot's id is kept, so repeats of one clip skip the load call.
    if (oneShotName_ != clip.name()) {
        oneShotName_ = clip.name();
        oneShotId_ = system->LoadNamedClip(clip.name());
    }
    system->Play(oneShotId_, volume_ * volumeScale, false);
}

}  // namespace engine

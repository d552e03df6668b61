#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio_types.h"
#include "engine/behaviour.h"

namespace engine {

class AudioSystem;

// A named sound clip, loaded through the audio system on first play. Cheap to copy.
class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    explicit operator bool() const { return !name_.empty(); }

private:
    std::string name_;
};

// Plays clips through the engine's audio system. A music source streams its clip as the one music
// track (looping music resumes by itself when a lost device comes back); any other source plays
// on a mixer channel.
//
// isPlaying() answers for the playback that was asked for: a looping clip counts as playing from
// Play() until Stop() also where it cannot be heard (no audio system, silent mode, no device), so
// game code behaves the same everywhere; a clip played once counts as playing only while it is
// audible.
class AudioSource : public Behaviour {
public:
    const AudioClip& clip() const { return clip_; }
    void SetClip(AudioClip c);
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    float volume() const { return volume_; }
    void SetVolume(float v);
    bool music() const { return music_; }
    void SetMusic(bool m) { music_ = m; }

    // Starts the clip from its beginning (a clip already playing restarts).
    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

    // Counts of requests, readable in tests whatever the audio system.
    int playCount() const { return playCount_; }
    int stopCount() const { return stopCount_; }
    const std::string& lastPlayed() const { return lastPlayed_; }

protected:
    void OnDisable() override { Stop(); }

private:
    AudioSystem* audio() const;
    bool OwnsCurrentMusic(const AudioSystem& audio) const;

    AudioClip clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool music_ = false;
    bool requested_ = false;
    ClipId clipId_;
    MusicId musicId_;
    bool idsLoaded_ = false;
    VoiceId voice_;
    std::string oneShotName_;
    ClipId oneShotId_;
    int playCount_ = 0;
    int stopCount_ = 0;
    std::string lastPlayed_;
};

}  // namespace engine

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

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

// Plays clips through the engine's audio system; silent when there is none (headless, tests).
// A clip named "hit" is the file <Engine::audioFolder()>/hit.wav. The source follows one voice,
// the one of its last Play(): Stop(), isPlaying() and volume changes act on it, and disabling the
// source stops it. PlayOneShot voices are not followed and play to their end. Clip ids are kept
// per source, so replaying a clip allocates nothing.
class AudioSource : public Behaviour {
public:
    const AudioClip& clip() const { return clip_; }
    void SetClip(AudioClip c) { clip_ = std::move(c); }
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    float volume() const { return volume_; }
    void SetVolume(float v);

    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

    // Counts of requests, readable in tests whatever the audio system.
    int playCount() const { return playCount_; }
    const std::string& lastPlayed() const { return lastPlayed_; }

protected:
    void OnDisable() override { Stop(); }

private:
    struct CachedClip {
        std::string name;
        ClipId id;
        bool loaded = false;
    };
    static constexpr std::size_t kCachedClips = 4;

    // The engine's audio system; when it is another one than before, the voice and the clip ids
    // of the old one are forgotten.
    AudioSystem* Audio();
    ClipId Resolve(AudioSystem& audio, const std::string& name);
    void Count(const AudioClip& clip);

    AudioClip clip_;
    float volume_ = 1;
    bool loop_ = false;
    AudioSystem* system_ = nullptr;  // the system voice_ and cache_ belong to
    VoiceId voice_;
    std::array<CachedClip, kCachedClips> cache_;
    std::size_t nextCacheSlot_ = 0;
    int playCount_ = 0;
    std::string lastPlayed_;
};

}  // namespace engine

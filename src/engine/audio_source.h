#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/behaviour.h"

namespace engine {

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
    AudioClip clip_;
    float volume_ = 1;
    bool loop_ = false;
    uint64_t voice_ = 0;
    int playCount_ = 0;
    std::string lastPlayed_;
};

}  // namespace engine

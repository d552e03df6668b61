#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// A loaded sound effect. Ids are handed out by one AudioSystem; the default id is invalid
// and every call given it does nothing.
struct ClipId {
    std::uint32_t value = 0;  // index + 1; 0 is invalid
    bool IsValid() const { return value != 0; }
    friend bool operator==(ClipId, ClipId) = default;
};

// A loaded streamed music track.
struct MusicId {
    std::uint32_t value = 0;  // index + 1; 0 is invalid
    bool IsValid() const { return value != 0; }
    friend bool operator==(MusicId, MusicId) = default;
};

// One playback of a clip on one mixer channel. The generation tells this playback apart
// from later ones on the same channel, so a kept VoiceId never reaches a newer sound.
struct VoiceId {
    std::uint32_t channel = 0;
    std::uint32_t generation = 0;  // 0 is invalid; live generations start at 1
    bool IsValid() const { return generation != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

// Volumes are 0..1; anything outside is clamped and NaN counts as silence.
inline float ClampVolume(float volume) {
    return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
}

// Output device changes reported by the platform (SDL_AUDIODEVICEADDED / REMOVED for
// output devices; capture devices are not ours to follow).
enum class AudioDeviceEvent { OutputAdded, OutputRemoved };

struct AudioConfig {
    static constexpr int kMinChannels = 1;
    static constexpr int kMaxChannels = 256;

    // Headless: no device is ever opened; every call validates its arguments and does nothing.
    bool silent = false;
    // Mixer channels, i.e. sound effects audible at once.
    int channels = 24;
    // Output device by name; empty means the system default.
    std::string deviceName;
    // Receives one line per problem (unreadable file, no device). Empty: SDL's log.
    std::function<void(const std::string&)> log;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/audio_types.h"
#include "engine/mixer_asset_bank.h"
#include "engine/voice_table.h"

namespace engine {

// Sound effects and streamed music over SDL2_mixer. One instance owns the mixer; all calls
// come from the main thread.
//
// The game never has to care whether sound is audible:
// - Silent (headless) mode opens no device. Loading still checks that the file exists and
//   returns a valid id, so game code runs unchanged; playback does nothing and reports
//   nothing playing.
// - When no device can be opened, or the device goes away, the system logs once, runs
//   silently and tries again from Update(): at once after a removal or when an output
//   device is added, otherwise at most every kRetrySeconds of real time while the driver
//   lists some output device (one that lists none is tried when it reports a new one).
//   Looping music resumes when a device is back; loaded clips stay loaded.
// - Bad ids (default ones, failed loads) make every call a no-op. Volumes are clamped to
//   0..1 (NaN counts as 0).
//
// Play() allocates nothing: channels, voice slots and decoded clips are set up beforehand.
class AudioSystem {
public:
    static constexpr double kRetrySeconds = 2.0;

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Returns whether audio runs as configured: true in silent mode or with an open device;
    // false when no device could be opened (the system then runs silently and keeps
    // retrying) or when called a second time (ignored). A channel count outside
    // AudioConfig::kMinChannels..kMaxChannels is clamped, with a message.
    bool Init(const AudioConfig& config);

    // Sound effects (any format Mix_LoadWAV reads), cached by path: the same path gives the
    // same id. A missing or undecodable file gives an invalid id and one message naming it.
    ClipId LoadClip(const std::string& wavPath);
    // Starts `clip` on a free channel, or on the channel of the oldest non-looping voice when
    // all are busy. Invalid when nothing can play (silent, no device, bad id, all looping).
    VoiceId Play(ClipId clip, float volume, bool loop);
    // These act on `voice` only while it is still the newest playback on its channel.
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    // Stops every sound effect (not the music).
    void StopAll();

    // Sounds by name: the file <sound folder>/<name><extension>, cached like the loads by path.
    void SetSoundFolder(std::string folder);
    // The file type of named sounds: ".wav" unless set (the web build packs ".ogg", which is smaller).
    void SetSoundFileExtension(std::string extension);
    // A name asked for before is answered from a table by name, so playing a sound by name in a
    // frame allocates nothing after its first time.
    ClipId LoadNamedClip(std::string_view name);
    MusicId LoadNamedMusic(std::string_view name);

    // Streamed music, cached by path like clips. One track plays at a time.
    MusicId LoadMusic(const std::string& path);
    void PlayMusic(MusicId music, bool loop, float volume);
    void StopMusic();
    bool IsMusicPlaying() const;
    // The track last asked to play and not stopped since (also while silent or without a
    // device, when it cannot be heard); invalid when none.
    MusicId CurrentMusic() const { return m_currentMusic; }
    bool CurrentMusicLoops() const { return m_musicLoop; }
    void SetMusicVolume(float volume);

    // For SDL_AUDIODEVICEADDED / SDL_AUDIODEVICEREMOVED of output devices. A removal closes
    // the device at once; the reopening happens in the next Update().
    void OnDeviceEvent(AudioDeviceEvent event);
    // Once per frame with the real time in seconds (any monotonic origin): reopens the
    // device when due.
    void Update(double realSeconds);

    bool IsDeviceOpen() const { return m_mode == Mode::Open; }
    bool IsSilent() const { return m_mode == Mode::Silent; }
    int ChannelCount() const { return m_voices.ChannelCount(); }
    // Number of times a device open was tried, for diagnostics.
    int DeviceOpenAttempts() const { return m_openAttempts; }

private:
    enum class Mode { Uninitialised, Silent, NoDevice, Open };
    struct DeviceFormat {
        int frequency = 0;
        std::uint16_t format = 0;
        int channels = 0;
        friend bool operator==(const DeviceFormat&, const DeviceFormat&) = default;
    };

    bool TryOpenDevice();
    bool NoOutputDeviceListed() const;
    bool ReportNoDevice(const std::string& reason);
    void PrepareClipsForDevice();
    void CloseDevice();
    void ResumeMusic();
    void StartCurrentMusic();
    void Log(const std::string& message) const { m_log(message); }
    std::string NamedPath(std::string_view name) const {
        return m_soundFolder + "/" + std::string(name) + m_soundExtension;
    }

    Mode m_mode = Mode::Uninitialised;
    AudioConfig m_config;
    MixerAssetBank::Log m_log;
    bool m_sdlAudioStarted = false;
    bool m_mixerLibStarted = false;

    MixerAssetBank m_clips{MixerAssetBank::Kind::Chunk};
    MixerAssetBank m_music{MixerAssetBank::Kind::Music};
    VoiceTable m_voices;
    std::optional<DeviceFormat> m_clipFormat;  // format the decoded clips are in

    std::optional<double> m_lastAttempt;  // unknown right after Init
    bool m_retryNow = false;
    bool m_noDeviceReported = false;
    int m_openAttempts = 0;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, ClipId, NameHash, std::equal_to<>> m_clipsByName;
    std::unordered_map<std::string, MusicId, NameHash, std::equal_to<>> m_musicByName;

    std::string m_soundFolder = "sound";
    std::string m_soundExtension = ".wav";
    MusicId m_currentMusic;
    bool m_musicLoop = false;
    float m_musicVolume = 1.0f;
};

}  // namespace engine

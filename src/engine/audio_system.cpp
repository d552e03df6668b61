#include "engine/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME));
}

// SDL hides its audio category below critical by default; the application category shows warnings.
void LogToSdl(const std::string& message) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "audio: %s", message.c_str());
}

}  // namespace

AudioSystem::AudioSystem() : m_log(LogToSdl) {}

AudioSystem::~AudioSystem() {
    if (m_mode == Mode::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    m_clips.ReleaseAll();
    m_music.ReleaseAll();
    if (m_mode == Mode::Open) Mix_CloseAudio();
    if (m_mixerLibStarted) Mix_Quit();
    if (m_sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::Init(const AudioConfig& config) {
    if (m_mode != Mode::Uninitialised) return false;
    m_config = config;
    if (m_config.log) m_log = m_config.log;

    const int channels = std::clamp(config.channels, AudioConfig::kMinChannels, AudioConfig::kMaxChannels);
    if (channels != config.channels) {
        Log("channel count " + std::to_string(config.channels) + " out of range; using " +
            std::to_string(channels));
    }
    m_voices.Reset(channels);

    if (config.silent) {
        m_mode = Mode::Silent;
        return true;
    }
    m_mode = Mode::NoDevice;
    m_mixerLibStarted = true;
    Mix_Init(MIX_INIT_OGG);  // WAV needs no library; a missing OGG library only limits formats
    return TryOpenDevice();
}

// --- device ------------------------------------------------------------------------

bool AudioSystem::TryOpenDevice() {
    assert(m_mode == Mode::NoDevice);
    ++m_openAttempts;
    if (!m_sdlAudioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return ReportNoDevice(SDL_GetError());
        m_sdlAudioStarted = true;
    }
    // SDL_mixer has one device per process; a second owner would share its channels.
    assert(Mix_QuerySpec(nullptr, nullptr, nullptr) == 0 && "one AudioSystem owns the mixer");
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) return ReportNoDevice("the mixer is already in use");

    const char* device = m_config.deviceName.empty() ? nullptr : m_config.deviceName.c_str();
    // No format changes allowed: SDL converts for the hardware, so the mixer format stays
    // the same on every open and decoded clips stay usable across a reopen.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames, device, 0) != 0) {
        return ReportNoDevice(Mix_GetError());
    }
    Mix_AllocateChannels(ChannelCount());
    m_mode = Mode::Open;
    if (m_noDeviceReported) Log("audio device open again");
    m_noDeviceReported = false;
    PrepareClipsForDevice();
    ResumeMusic();
    return true;
}

// A driver that is up and lists no output device at all (ALSA on a machine without a sound card)
// reports one when it comes, through OnDeviceEvent. Opening it on a timer meanwhile fails the
// same way every time, and its library writes a screenful of errors to stderr on each try.
bool AudioSystem::NoOutputDeviceListed() const {
    return m_sdlAudioStarted && SDL_GetNumAudioDevices(0) == 0;
}

bool AudioSystem::ReportNoDevice(const std::string& reason) {
    if (!m_noDeviceReported) Log("no audio device (" + reason + "); running silently");
    m_noDeviceReported = true;
    return false;
}

// Mix_CloseAudio does not free chunks, and chunk data is raw samples in the mixer's
// format, so chunks decoded for an earlier device are still good if the format matches.
// Should it ever differ, they are decoded again from their files.
void AudioSystem::PrepareClipsForDevice() {
    DeviceFormat format;
    Mix_QuerySpec(&format.frequency, &format.format, &format.channels);
    if (m_clipFormat && *m_clipFormat != format) m_clips.ReleaseAll();
    m_clipFormat = format;
    m_clips.DecodeAll(m_log);
}

// Music decoders are set up for the device they were opened with, and Mix_CloseAudio closes
// the decoder back ends (MIDI frees its instruments), so music is freed here and opened
// again when it is next played.
void AudioSystem::CloseDevice() {
    assert(m_mode == Mode::Open);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    m_music.ReleaseAll();
    Mix_CloseAudio();
    m_mode = Mode::NoDevice;
}

void AudioSystem::OnDeviceEvent(AudioDeviceEvent event) {
    if (event == AudioDeviceEvent::OutputRemoved && m_mode == Mode::Open) {
        Log("audio device removed; reopening");
        CloseDevice();
        m_retryNow = true;
    } else if (event == AudioDeviceEvent::OutputAdded && m_mode == Mode::NoDevice) {
        m_retryNow = true;
    }
}

void AudioSystem::Update(double realSeconds) {
    if (m_mode != Mode::NoDevice) return;
    if (!m_retryNow) {
        // The attempt made in Init had no time stamp: count the interval from now.
        if (!m_lastAttempt) {
            m_lastAttempt = realSeconds;
            return;
        }
        const double elapsed = realSeconds - *m_lastAttempt;
        if (elapsed >= 0.0 && elapsed < kRetrySeconds) return;
        if (NoOutputDeviceListed()) {
            m_lastAttempt = realSeconds;
            return;
        }
    }
    m_retryNow = false;
    m_lastAttempt = realSeconds;
    TryOpenDevice();
}

// --- clips -------------------------------------------------------------------------

void AudioSystem::SetSoundFolder(std::string folder) {
    m_soundFolder = std::move(folder);
    m_clipsByName.clear();
    m_musicByName.clear();
}

void AudioSystem::SetSoundFileExtension(std::string extension) {
    m_soundExtension = std::move(extension);
    m_clipsByName.clear();
    m_musicByName.clear();
}

ClipId AudioSystem::LoadNamedClip(std::string_view name) {
    if (const auto it = m_clipsByName.find(name); it != m_clipsByName.end()) return it->second;
    const ClipId id = LoadClip(NamedPath(name));
    m_clipsByName.emplace(std::string(name), id);
    return id;
}

MusicId AudioSystem::LoadNamedMusic(std::string_view name) {
    if (const auto it = m_musicByName.find(name); it != m_musicByName.end()) return it->second;
    const MusicId id = LoadMusic(NamedPath(name));
    m_musicByName.emplace(std::string(name), id);
    return id;
}

ClipId AudioSystem::LoadClip(const std::string& wavPath) {
    return ClipId{m_clips.Load(wavPath, m_mode == Mode::Open, m_log)};
}

VoiceId AudioSystem::Play(ClipId clip, float volume, bool loop) {
    if (m_mode != Mode::Open || !m_clips.Contains(clip.value)) return {};
    auto* chunk = static_cast<Mix_Chunk*>(m_clips.Acquire(clip.value, m_log));
    if (chunk == nullptr) return {};
    const int channel = m_voices.PickChannel([](int ch) { return Mix_Playing(ch) != 0; });
    if (channel == VoiceTable::kNoChannel) return {};
    Mix_HaltChannel(channel);  // a stolen channel; no-op on a free one
    Mix_Volume(channel, ToMixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return {};
    return m_voices.Start(channel, loop);
}

void AudioSystem::Stop(VoiceId voice) {
    const int channel = m_voices.ChannelOf(voice);
    if (m_mode == Mode::Open && channel != VoiceTable::kNoChannel) Mix_HaltChannel(channel);
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    const int channel = m_voices.ChannelOf(voice);
    return m_mode == Mode::Open && channel != VoiceTable::kNoChannel && Mix_Playing(channel) != 0;
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
    const int channel = m_voices.ChannelOf(voice);
    if (m_mode == Mode::Open && channel != VoiceTable::kNoChannel) Mix_Volume(channel, ToMixerVolume(volume));
}

void AudioSystem::StopAll() {
    if (m_mode == Mode::Open) Mix_HaltChannel(-1);
}

// --- music -------------------------------------------------------------------------

MusicId AudioSystem::LoadMusic(const std::string& path) {
    return MusicId{m_music.Load(path, m_mode == Mode::Open, m_log)};
}

void AudioSystem::PlayMusic(MusicId music, bool loop, float volume) {
    if (!m_music.Contains(music.value)) return;
    m_currentMusic = music;
    m_musicLoop = loop;
    m_musicVolume = ClampVolume(volume);
    if (m_mode == Mode::Open) StartCurrentMusic();
}

void AudioSystem::StopMusic() {
    m_currentMusic = {};
    if (m_mode == Mode::Open) Mix_HaltMusic();
}

bool AudioSystem::IsMusicPlaying() const {
    return m_mode == Mode::Open && m_currentMusic.IsValid() && Mix_PlayingMusic() != 0;
}

void AudioSystem::SetMusicVolume(float volume) {
    m_musicVolume = ClampVolume(volume);
    if (m_mode == Mode::Open) Mix_VolumeMusic(ToMixerVolume(m_musicVolume));
}

// After a device (re)open: looping music carries on from the start; a track that plays
// once is not repeated.
void AudioSystem::ResumeMusic() {
    if (!m_currentMusic.IsValid()) return;
    if (m_musicLoop) {
        StartCurrentMusic();
    } else {
        m_currentMusic = {};
    }
}

void AudioSystem::StartCurrentMusic() {
    auto* music = static_cast<Mix_Music*>(m_music.Acquire(m_currentMusic.value, m_log));
    if (music == nullptr) {
        m_currentMusic = {};
        return;
    }
    Mix_VolumeMusic(ToMixerVolume(m_musicVolume));
    if (Mix_PlayMusic(music, m_musicLoop ? -1 : 1) != 0) {
        Log(std::string("cannot play music: ") + Mix_GetError());
        m_currentMusic = {};
    }
}

}  // namespace engine

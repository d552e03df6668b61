#pragma once
// 16-bit PCM mono WAV files: encoding for the synthesizer, decoding for checks of what it wrote.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sound_synth {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

// Samples in [-1, 1] become 16-bit values (rounded, clamped to +-32767).
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);

// Reads a canonical PCM WAV (RIFF, "fmt " then "data", other chunks skipped); false if it is not one.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, WavData& out);

// Writes the bytes, creating the folder; false with `error` set when it cannot.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace sound_synth

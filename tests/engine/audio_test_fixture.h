#pragma once

// Sound files made on the fly and a captured log, for the audio tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio_types.h"

namespace engine::audio_test {

namespace fs = std::filesystem;

inline void WriteLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 16-bit mono PCM with a 440 Hz sine.
inline void WriteSineWav(const fs::path& path, int samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
    out.write("RIFF", 4);
    WriteLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLe(out, 16, 4);        // fmt chunk size
    WriteLe(out, 1, 2);         // PCM
    WriteLe(out, 1, 2);         // mono
    WriteLe(out, rate, 4);      // sample rate
    WriteLe(out, rate * 2, 4);  // byte rate
    WriteLe(out, 2, 2);         // block align
    WriteLe(out, 16, 2);        // bits per sample
    out.write("data", 4);
    WriteLe(out, dataBytes, 4);
    for (int i = 0; i < samples; ++i) {
        const double s = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate);
        WriteLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 8000)), 2);
    }
}

// Temporary sound files and a captured log, shared by every audio test.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real device, even outside ctest
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() /
                ("vf_audio_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_short = Path("short.wav");
        m_long = Path("long.wav");
        m_corrupt = Path("corrupt.wav");
        WriteSineWav(m_short, 300, 22050);
        WriteSineWav(m_long, 8000 * 30, 8000);  // outlasts any test
        std::ofstream(m_corrupt, std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunkjunk";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    std::string Path(const char* name) const { return (m_dir / name).string(); }

    AudioConfig Config(bool silent, int channels = 24) {
        AudioConfig config;
        config.silent = silent;
        config.channels = channels;
        config.log = [this](const std::string& message) { m_messages.push_back(message); };
        return config;
    }

    int MessagesNaming(const std::string& text) const {
        int count = 0;
        for (const std::string& message : m_messages) count += message.find(text) != std::string::npos;
        return count;
    }

    fs::path m_dir;
    std::string m_short, m_long, m_corrupt;
    std::vector<std::string> m_messages;
};

}  // namespace engine::audio_test

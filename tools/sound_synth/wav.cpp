/*
 * Builds a WAV image in memory, parses one back by walking its chunks, and writes byte buffers to
 * disk. Numbers are put together and taken apart byte by byte, lowest first, so the result does
 * not depend on the machine's byte order. The Get helpers do no bounds checks; DecodeWav checks
 * sizes before it calls them.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace sound_synth {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::uint32_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return Get16(b, at) | Get16(b, at + 2) << 16;
}

bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);  // byte rate
    Put16(out, 2);                                           // block align
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 on both sides keeps the range symmetric: -1.0 becomes -32767, and 0.5
        // becomes 16384 after rounding.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    return out;
}

// The fields of out are filled along the way, so they may already have changed when the result is
// false.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, WavData& out) {
    if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) return false;
    // The stored size must match exactly, so both cut-off files and extra bytes at the end are
    // rejected.
    if (Get32(bytes, 4) + 8 != bytes.size()) return false;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the buffer, so the subtraction cannot wrap, and the
        // reads below stay inside the chunk.
        if (size > bytes.size() - body) return false;
        if (TagAt(bytes, at, "fmt ")) {
            if (size < 16 || Get16(bytes, body) != 1) return false;
            out.channels = static_cast<int>(Get16(bytes, body + 2));
            out.sampleRate = static_cast<int>(Get32(bytes, body + 4));
            out.bitsPerSample = static_cast<int>(Get16(bytes, body + 14));
            const std::uint32_t align = Get16(bytes, body + 12);
            // Stereo, for example, needs an align of 4 and, at 44100 Hz, a byte rate of 176400.
            if (out.bitsPerSample != 16 || out.channels < 1 || align != 2u * out.channels ||
                Get32(bytes, body + 8) != align * static_cast<std::uint32_t>(out.sampleRate)) {
                return false;
            }
            haveFormat = true;
        } else if (TagAt(bytes, at, "data")) {
            // The format must come before the data, and 16-bit samples need an even byte count.
            if (!haveFormat || size % 2 != 0) return false;
            out.samples.resize(size / 2);
            for (std::size_t i = 0; i < out.samples.size(); ++i) {
                out.samples[i] =
                    static_cast<std::int16_t>(static_cast<std::uint16_t>(Get16(bytes, body + 2 * i)));
            }
            return true;
        }
        // Chunks are padded to even length without counting the pad byte: a size of 5 moves on by
        // 6.
        at = body + size + (size & 1);
    }
    return false;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (ec) {
        error = "cannot create folder " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check after it catches late write errors as well
    // as a failed open.
    file.close();
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace sound_synth

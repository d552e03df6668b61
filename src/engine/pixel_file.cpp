/*
 * Stores pictures as a 12-byte header followed by raw pixel rows, and reads them back into memory
 * the caller provides. Both readers go through one header check, which rejects foreign files and
 * sizes out of range. A caller normally asks for the size first, prepares a buffer of that size,
 * then reads the rows.
 */
#include "engine/pixel_file.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine::pixel_file {
namespace {

constexpr std::array<char, 4> kMagic = {'V', 'F', 'P', 'X'};
// Checked on writing and reading. It holds a whole picture to 16384 * 16384 * 4 bytes, 1 GiB, so
// the size products below cannot overflow.
constexpr int kMaxSide = 16384;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void PutU32(unsigned char* at, uint32_t v) {
    // Shifting out single bytes fixes the order whatever the host's: 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t GetU32(const unsigned char* at) {
    return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) | (uint32_t{at[3]} << 24);
}

// Opens the file and reads its header; null if it is not a picture of this kind.
File OpenAndReadSize(const std::string& path, int& width, int& height) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return nullptr;
    unsigned char header[12];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header ||
        std::memcmp(header, kMagic.data(), kMagic.size()) != 0)
        return nullptr;
    const uint32_t w = GetU32(header + 4);
    const uint32_t h = GetU32(header + 8);
    // Compared while still unsigned, so a huge value cannot turn negative in the casts. The
    // outputs are set only once the header is accepted.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return file;
}

}  // namespace

bool Write(const std::string& path, int width, int height, const uint32_t* argb, int pitch) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    unsigned char header[12];
    std::memcpy(header, kMagic.data(), kMagic.size());
    PutU32(header + 4, static_cast<uint32_t>(width));
    PutU32(header + 8, static_cast<uint32_t>(height));
    bool ok = std::fwrite(header, 1, sizeof header, file.get()) == sizeof header;
    const auto* bytes = reinterpret_cast<const unsigned char*>(argb);
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; ok && y < height; ++y)
        ok = std::fwrite(bytes + static_cast<std::ptrdiff_t>(y) * pitch, 1, rowBytes, file.get()) == rowBytes;
    // Buffered data may fail to reach the disk only at closing, so the result of fclose counts
    // too. It stands first so that the file is closed even after a failed write.
    return std::fclose(file.release()) == 0 && ok;
}

bool ReadSize(const std::string& path, int& width, int& height) {
    return OpenAndReadSize(path, width, height) != nullptr;
}

bool ReadPixels(const std::string& path, int width, int height, void* pixels, int pitch) {
    int fileW = 0;
    int fileH = 0;
    File file = OpenAndReadSize(path, fileW, fileH);
    if (!file || fileW != width || fileH != height) return false;
    auto* bytes = static_cast<unsigned char*>(pixels);
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    // Rows without padding are read in one call; otherwise each row is read separately and the
    // padding bytes stay untouched.
    if (static_cast<std::size_t>(pitch) == rowBytes)
        return std::fread(bytes, 1, rowBytes * height, file.get()) == rowBytes * height;
    for (int y = 0; y < height; ++y) {
        if (std::fread(bytes + static_cast<std::ptrdiff_t>(y) * pitch, 1, rowBytes, file.get()) != rowBytes)
            return false;
    }
    return true;
}

}  // namespace engine::pixel_file

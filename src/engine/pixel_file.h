#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A picture kept as the software renderer holds it in memory, so that loading it is one read
// into the texture, with no decoding and no second copy: "VFPX", then width and height as 32-bit
// little-endian numbers, then the rows top to bottom, 4 bytes a pixel (B, G, R, A in memory).
// The atlas builder writes one beside each atlas PNG; the PNG stays for people and tools.
namespace pixel_file {

inline constexpr const char* kExtension = ".pixels";

bool Write(const std::string& path, int width, int height, const uint32_t* argb, int pitch);
// Reads the size; false if the file is missing or is not a picture of this kind.
bool ReadSize(const std::string& path, int& width, int& height);
// Reads the rows into `pixels` (rows `pitch` bytes apart); the size must be the file's.
bool ReadPixels(const std::string& path, int width, int height, void* pixels, int pitch);

}  // namespace pixel_file
}  // namespace engine

#include "engine/whole_file.h"

#include <array>
#include <cstddef>
#include <fstream>

namespace engine {

// Read in blocks with read(), which turns a failing read into the stream's bad state; reading
// through stream iterators would let the file buffer's exception out instead.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
    std::array<char, kBlockBytes> block{};
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        bytes.append(block.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace engine

#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Pixels in memory, 4 bytes per pixel in R, G, B, A order, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool IsValid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
    }

    // The pixel at (x, y); outside the image gives all zeros.
    std::array<uint8_t, 4> PixelAt(int x, int y) const {
        if (!IsValid() || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }
};

}  // namespace engine

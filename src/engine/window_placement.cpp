#include "engine/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace engine {

namespace {

// The margin left around the first window on every side: 4 % of the shorter side, at least 16 px.
int MarginOf(const WindowRect& usable) {
    return std::max(16, std::min(usable.w, usable.h) * 4 / 100);
}

constexpr int kSmallestSide = 120;  // a stored window smaller than this is a mistake, not a choice

// In 64 bits: a stored place comes from the preferences and may lie near the ends of the int range.
std::int64_t Overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

std::int64_t End(int start, int size) {
    return std::int64_t{start} + size;
}

}  // namespace

WindowRect FitWindow(const WindowRect& usable, int designW, int designH) {
    if (designW <= 0 || designH <= 0) return {};
    const int margin = MarginOf(usable);
    const int roomW = std::max(usable.w - 2 * margin, 0);
    const int roomH = std::max(usable.h - 2 * margin, 0);
    // Whole steps of the reduced aspect ratio keep the window exactly at the design's shape.
    const int divisor = std::gcd(designW, designH);
    const int stepW = designW / divisor;
    const int stepH = designH / divisor;
    const int steps = std::max(std::min(roomW / stepW, roomH / stepH), 1);
    WindowRect fit;
    fit.w = steps * stepW;
    fit.h = steps * stepH;
    fit.x = usable.x + (usable.w - fit.w) / 2;
    fit.y = usable.y + (usable.h - fit.h) / 2;
    return fit;
}

WindowRect PlaceWindow(const WindowRect& stored, std::span<const WindowRect> displays, int designW,
                       int designH) {
    if (displays.empty()) return FitWindow({0, 0, designW / 2, designH / 2}, designW, designH);
    if (stored.w >= kSmallestSide && stored.h >= kSmallestSide) {
        for (const WindowRect& d : displays) {
            const bool wideEnough =
                Overlap(stored.x, End(stored.x, stored.w), d.x, End(d.x, d.w)) * 2 >= stored.w;
            const bool topOnScreen = stored.y >= d.y && stored.y < End(d.y, d.h);
            if (wideEnough && topOnScreen && stored.w <= d.w && stored.h <= d.h) return stored;
        }
    }
    return FitWindow(displays.front(), designW, designH);
}

}  // namespace engine

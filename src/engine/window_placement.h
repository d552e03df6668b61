#pragma once

#include <span>

namespace engine {

struct WindowRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const WindowRect&) const = default;
};

// The first window: the largest one of the design's aspect ratio that fits the display's usable area
// (the screen less its panels) with a margin on every side, centred in it.
WindowRect FitWindow(const WindowRect& usable, int designW, int designH);

// Where the window opens: the stored place when it is a sane size and lies on one of the displays'
// usable areas (mostly: at least half of its width and its title bar on screen), else the fitted
// window on the first display. An empty `stored` (w or h 0) asks for the fitted one.
WindowRect PlaceWindow(const WindowRect& stored, std::span<const WindowRect> displays, int designW,
                       int designH);

}  // namespace engine

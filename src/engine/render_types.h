#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/window_placement.h"

namespace engine {

inline constexpr int kDesignWidth = 1080;
inline constexpr int kDesignHeight = 1920;

// A typed index into one of the renderer's tables; -1 is "none". Slots are never
// reused, so an id of a destroyed resource stays harmless rather than aliasing another.
template <class Tag>
struct RenderHandle {
    int32_t index = -1;
    bool IsValid() const { return index >= 0; }
    bool operator==(const RenderHandle&) const = default;
};

using TextureId = RenderHandle<struct TextureTag>;
using AtlasId = RenderHandle<struct AtlasTag>;
using RenderTargetId = RenderHandle<struct RenderTargetTag>;

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const RectI&) const = default;
};

// The pixels two rectangles share; empty (all zero) when they do not meet.
constexpr RectI Intersect(const RectI& a, const RectI& b) {
    const int left = a.x > b.x ? a.x : b.x;
    const int top = a.y > b.y ? a.y : b.y;
    const int right = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
    const int bottom = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

// One picture inside a texture, as an atlas describes it.
struct SpriteFrame {
    TextureId texture;
    RectI source;          // pixels of the texture, top-left origin
    Vec2 pivot{.5f, .5f};  // 0..1 from the left and from the BOTTOM edge
    Vec2 drawSize;         // size to draw in design pixels
};

// The size of the picture a camera is rendered into on request (a capture's target).
struct RenderTexture {
    int width = 0;
    int height = 0;
    bool IsValid() const { return width > 0 && height > 0; }
};

// Maps design space onto an output: out = design * scale + offset, per axis.
struct ViewTransform {
    float scaleX = 1, scaleY = 1;
    float offsetX = 0, offsetY = 0;
};

// The view that shows the design rectangle `view` across a whole target of targetW x targetH.
inline ViewTransform ViewOfRect(const RectF& view, int targetW, int targetH) {
    if (view.w <= 0 || view.h <= 0) return {0, 0, 0, 0};
    ViewTransform t;
    t.scaleX = static_cast<float>(targetW) / view.w;
    t.scaleY = static_cast<float>(targetH) / view.h;
    t.offsetX = -view.x * t.scaleX;
    t.offsetY = -view.y * t.scaleY;
    return t;
}

// One quad of the last frame as it reached the output, for drawing the same frame another way.
struct DrawnQuad {
    TextureId texture;  // invalid: a solid rectangle
    RectI source;       // texels of the texture
    RectI output;       // output pixels it covers (of a turned quad, the box around it)
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

enum class RenderMode { Window, Headless };

// What the renderer ended up on. Headless is always software.
enum class RendererKind { None, Accelerated, Software };

struct RendererConfig {
    RenderMode mode = RenderMode::Window;
    std::string title = "vinefall";
    // The window's size; 0 opens it at `storedWindow`, or else as the largest window of the design's
    // shape that fits the first display's usable area (see PlaceWindow).
    int windowWidth = 0;
    int windowHeight = 0;
    WindowRect storedWindow;
    int designWidth = kDesignWidth;
    int designHeight = kDesignHeight;
    bool vsync = true;
    bool forceSoftware = false;          // skip the accelerated renderer even where there is one
    std::size_t commandCapacity = 4096;  // draw commands reserved up front per list
    // Bytes the software renderer may hold in pictures prepared at the size and tint they are drawn;
    // what does not fit is drawn from the art in every frame instead.
    std::size_t variantBudget = std::size_t{40} << 20;
};

}  // namespace engine

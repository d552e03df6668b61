#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math.h"
#include "engine/ui/text_cache.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;

// One image: the sprite frame `sprite` drawn into `rect`. `fillAmount` < 1 means only the part of
// the frame from its left edge up to that fraction of its width is drawn, and `rect` already is the
// cut rectangle (with `flipX`, the frame is mirrored and the kept part sits at the rect's right).
// With `preserveAspect` the sink fits the frame into `rect` (FitPreservingAspect) before drawing.
// A non-empty `border` draws the frame as nine slices over `rect` (the fill then only cut `rect`).
struct UiSpriteDraw {
    std::string_view sprite;
    UiRect rect;
    Color color;
    float fillAmount = 1;
    bool flipX = false;
    bool flipY = false;
    bool preserveAspect = false;
    UiSliceBorder border;
};

// Where the UI pass sends its draws, in drawing order (later on top). The SDL renderer implements it
// with its quads; tests record the calls. Rectangles are design pixels, y down.
class UiDrawSink {
public:
    virtual ~UiDrawSink() = default;
    // Before the draws of each canvas.
    virtual void BeginCanvas(const Canvas&) {}
    virtual void DrawSprite(const UiSpriteDraw& draw) = 0;
    // An image without a sprite: a plain rectangle of colour.
    virtual void DrawRect(const UiRect& rect, Color color) = 0;
    // A rendered text, white, tinted by `color`. Upload `texture` when its version is new for its id.
    virtual void DrawText(const TextTexture& texture, const UiRect& rect, Color color, bool flipX,
                          bool flipY) = 0;
    // A text is gone; drop the texture kept for `textId`.
    virtual void ReleaseText(uint32_t /*textId*/) {}
    // Before the canvases: the text cache's warmed renderings, to be made ready for drawing.
    virtual void PrepareWarmed(const TextCache& /*texts*/) {}
};

}  // namespace engine

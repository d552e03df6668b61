/*
 * Turns the UI tree into calls on a draw sink. DrawUi first settles the text cache with the sink,
 * then walks the sorted canvases and hands each enabled Image or Text to its helper. The helpers
 * reduce a component and its placement to a screen rectangle, a colour and mirror flags.
 */
#include "engine/ui/ui_renderer.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_sink.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace engine {

namespace {

void DrawImage(const Image& image, const UiPlacement& placement, UiDrawSink& sink) {
    const Color color = image.drawColor();
    if (image.fillAmount() <= 0 || color.a <= 0) return;
    const Vec2 lo = placement.LocalMin();
    const Vec2 hi = placement.LocalMax();
    // The fill is cut in local space, before mapping, so a mirrored image keeps its right part on
    // screen instead of its left.
    const UiRect rect = placement.ToDesignRect(lo, {lo.x + (hi.x - lo.x) * image.fillAmount(), hi.y});
    const std::string& sprite = image.activeSprite();
    if (sprite.empty()) {
        sink.DrawRect(rect, color);
        return;
    }
    UiSpriteDraw draw;
    draw.sprite = sprite;
    draw.rect = rect;
    draw.color = color;
    draw.fillAmount = image.fillAmount();
    // The rectangle has lost its sign by now, so mirroring has to travel as separate flags.
    draw.flipX = placement.mirroredX();
    draw.flipY = placement.mirroredY();
    draw.preserveAspect = image.preserveAspect();
    draw.border = image.sliceBorder();
    sink.DrawSprite(draw);
}

void DrawTextOf(Text& text, const UiPlacement& placement, UiDrawSink& sink) {
    const Color color = text.drawColor();
    const TextTexture* texture = text.Prepare(placement);
    if (!texture || color.a <= 0) return;
    sink.DrawText(*texture, text.LayoutRect(placement, *texture), color, placement.mirroredX(),
                  placement.mirroredY());
}

}  // namespace

void DrawUi(UiSystem& ui, UiDrawSink& sink) {
    TextCache& texts = ui.texts();
    // Releases go out before any drawing, and the list is cleared so that no id is reported twice.
    for (const uint32_t id : texts.released()) sink.ReleaseText(id);
    texts.ClearReleased();
    // Warmed texts are rendered before the sink is asked to prepare them.
    texts.RenderWarmed();
    sink.PrepareWarmed(texts);
    for (Canvas* canvas : ui.SortedCanvases()) {
        // WalkCanvas checks this too, but skipping here also keeps BeginCanvas from being called
        // for a canvas that draws nothing.
        if (!canvas->isActiveAndEnabled()) continue;
        sink.BeginCanvas(*canvas);
        WalkCanvas(*canvas, [&](GameObject& object, const UiPlacement& placement) {
            for (const auto& b : object.behaviours()) {
                if (!b->enabled()) continue;
                if (const auto* image = dynamic_cast<const Image*>(b.get())) {
                    DrawImage(*image, placement, sink);
                } else if (auto* text = dynamic_cast<Text*>(b.get())) {
                    DrawTextOf(*text, placement, sink);
                }
            }
        });
    }
}

}  // namespace engine

/*
 * Turns a text into RGBA pixels by calling the page's Module.textCanvas object. BreakLines first
 * splits the text, asking the canvas for each width, then the broken text is drawn, and size and
 * pixels are read back from that drawing.
 */
#include <emscripten.h>

#include <string>

#include "engine/ui/line_breaker.h"
#include "platform/canvas_text_rasteriser.h"

namespace vf::platform {

namespace {

int FaceNumber(engine::FontFace face) {
    return face == engine::FontFace::Korean ? 0 : 1;
}

int AlignNumber(engine::HorizontalAlign align) {
    if (align == engine::HorizontalAlign::Center) return 1;
    if (align == engine::HorizontalAlign::Right) return 2;
    return 0;
}

}  // namespace

bool CanvasTextRasteriser::Rasterise(const engine::TextRasterKey& key, engine::RasterisedText& out) {
    out.width = out.height = 0;
    out.rgba.clear();
    if (key.fontSize <= 0) return false;
    // An empty text succeeds with a 0 by 0 image and never reaches the canvas.
    if (key.text.empty()) return true;
    const int face = FaceNumber(key.face);
    const int bold = key.bold ? 1 : 0;
    const std::string lines = engine::BreakLines(key.text, key.wrapWidth, [&](std::string_view line) {
        // UTF8ToString reads up to a zero byte, which a string_view need not have, hence the copy.
        const std::string text(line);
        // clang-format off
        return EM_ASM_INT({
            return Module.textCanvas ? Module.textCanvas.measure(UTF8ToString($0), $1, $2, !!$3) : 0;
        }, text.c_str(), face, key.fontSize, bold);
        // clang-format on
    });
    // clang-format off
    const int drawn = EM_ASM_INT({
        return Module.textCanvas && Module.textCanvas.draw(UTF8ToString($0), $1, $2, !!$3, $4) ? 1 : 0;
    }, lines.c_str(), face, key.fontSize, bold, AlignNumber(key.align));
    // clang-format on
    if (drawn == 0) return false;
    out.width = EM_ASM_INT({ return Module.textCanvas.width(); });
    out.height = EM_ASM_INT({ return Module.textCanvas.height(); });
    // Four bytes a pixel: 20 by 10 needs 800. The resize must precede the copy, which writes
    // straight to this address.
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // clang-format off
    EM_ASM({ HEAPU8.set(Module.textCanvas.pixels(), $0); }, out.rgba.data());
    // clang-format on
    // The canvas keeps straight colour; glyph edges may carry rounding, the game tints pure white.
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        // The fourth byte, alpha, is left alone, since it carries the glyph's shape.
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
    }
    return true;
}

}  // namespace vf::platform

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/text_cache.h"
#include "engine/ui/text_style.h"
#include "engine/ui/ui_placement.h"

namespace engine {

// A string drawn in the Noto CJK collection inside its rectangle: font size in design pixels,
// alignment of the block (and of its lines) within the rectangle, wrapping at the rectangle's width,
// and a language that picks the face (Korean face for Korean, Japanese face otherwise). The colour
// tints a white rendering, so changing it never renders again. Not a raycast target by default.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}
    ~Text() override;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    const std::string& text() const { return key_.text; }
    void SetText(std::string_view text);
    int fontSize() const { return key_.fontSize; }
    void SetFontSize(int size) { key_.fontSize = size > 0 ? size : 1; }
    bool bold() const { return key_.bold; }
    void SetBold(bool bold) { key_.bold = bold; }
    TextLanguage language() const { return language_; }
    void SetLanguage(TextLanguage language);
    FontFace face() const { return key_.face; }
    HorizontalAlign horizontalAlign() const { return key_.align; }
    void SetHorizontalAlign(HorizontalAlign a) { key_.align = a; }
    VerticalAlign verticalAlign() const { return verticalAlign_; }
    void SetVerticalAlign(VerticalAlign a) { verticalAlign_ = a; }
    void SetAlignment(HorizontalAlign h, VerticalAlign v) {
        key_.align = h;
        verticalAlign_ = v;
    }
    // On: lines break at the rectangle's width (and at '\n'); off: only at '\n'.
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }

    // The rendering for a rectangle of this placement: rendered now only if the string, size, face,
    // alignment or wrap width changed since the last time. Null while there is nothing to draw.
    const TextTexture* Prepare(const UiPlacement& placement);
    // Where a rendering of `texture`'s size goes in this placement, on screen (y down).
    UiRect LayoutRect(const UiPlacement& placement, const TextTexture& texture) const;
    const TextRasterKey& rasterKey() const { return key_; }

    // Which end of a text too wide for its line gives way.
    enum class Cut : uint8_t { End, Start };
    // `head + middle + tail` when it fits this label's width on one line in its size, weight and face;
    // otherwise the end (or the start) of `middle` is cut, the cut marked with an ellipsis, so that it
    // does. For texts from outside (a player's name, typed text): it renders to measure, so call it
    // when the text changes, not per frame. Whole when no rasteriser is set.
    std::string FitOnOneLine(std::string_view head, std::string_view middle, std::string_view tail,
                             Cut cut = Cut::End);

    // Warms `text` in `language` as this label would draw it in its rectangle as placed now (size,
    // weight, face, alignment, wrap width): it is rendered before the next UI pass draws, and this
    // label, or any other that comes to show the same, then draws it without rendering. Held while
    // the label lives or until ForgetWarmed. Meant for a scene's set-up, for texts first shown later.
    void Warm(std::string_view text, TextLanguage language);
    void Warm() { Warm(key_.text, language_); }  // its own text, for a label that is shown later
    void ForgetWarmed();

protected:
    void OnDestroy() override;

private:
    uint32_t CacheId();
    void ReleaseCacheId();

    TextRasterKey key_;
    TextLanguage language_ = TextLanguage::Japanese;
    VerticalAlign verticalAlign_ = VerticalAlign::Top;
    bool wrap_ = true;
    uint32_t cacheId_ = 0;
};

}  // namespace engine

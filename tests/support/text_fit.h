#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ttf_text_rasteriser.h"

namespace vf::test {

// How a label's text comes out in the real fonts, laid out in its rectangle as the UI draws it.
struct TextFit {
    std::string text;
    engine::UiRect box;        // the label's rectangle on screen
    engine::UiRect drawn;      // where the rendering goes
    engine::UiRect inked;      // the part of it the glyphs cover
    int wrappedLines = 0;      // lines as drawn, broken at the rectangle's width
    int authoredLines = 0;     // lines as written, broken only at '\n'
    bool overflows = false;    // the rendering is taller or wider than the rectangle
    bool breaksALine = false;  // a line written with '\n' is too wide and breaks again
};

inline int LinesOf(const engine::RasterisedText& r, int lineHeight) {
    return lineHeight > 0 ? (r.height + lineHeight / 2) / lineHeight : 0;
}

inline TextFit MeasureText(engine::TtfTextRasteriser& fonts, const engine::Text& label) {
    TextFit fit;
    fit.text = label.text();
    const engine::UiPlacement placement = engine::PlacementOf(label.gameObject());
    fit.box = placement.ToDesignRect();
    engine::TextRasterKey key = label.rasterKey();
    key.wrapWidth = label.wrap() ? static_cast<int>(std::lround(std::fabs(placement.size.x))) : 0;
    engine::RasterisedText wrapped, unwrapped, line;
    fonts.Rasterise(key, wrapped);
    engine::TextRasterKey single = key;
    single.text = "A";
    single.wrapWidth = 0;
    fonts.Rasterise(single, line);
    key.wrapWidth = 0;
    fonts.Rasterise(key, unwrapped);
    engine::TextTexture size;
    size.width = wrapped.width;
    size.height = wrapped.height;
    fit.drawn = label.LayoutRect(placement, size);
    fit.wrappedLines = LinesOf(wrapped, line.height);
    fit.authoredLines = LinesOf(unwrapped, line.height);
    // A line's height holds blank space above and below its glyphs; that may reach past the box.
    const float slack = 0.25f * static_cast<float>(key.fontSize);
    fit.overflows = static_cast<float>(wrapped.width) > fit.box.width + 1 ||
                    static_cast<float>(wrapped.height) > fit.box.height + slack;
    fit.inked = {fit.drawn.x, fit.drawn.y + slack / 2, fit.drawn.width, fit.drawn.height - slack};
    fit.breaksALine = fit.text.find('\n') != std::string::npos && fit.wrappedLines > fit.authoredLines;
    return fit;
}

inline bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The pictures placed beside the label (next to it in its parent, smaller than its box; art behind
// a text is larger) that its glyphs are drawn over.
inline std::vector<std::string> PicturesCovered(const engine::Text& label, const TextFit& fit) {
    std::vector<std::string> covered;
    for (const engine::GameObject* beside : label.gameObject().parent()->children()) {
        const auto* picture = beside->GetComponent<engine::Image>();
        if (!picture || !beside->activeInHierarchy() || picture->sprite().empty()) continue;
        const engine::UiRect at = engine::PlacementOf(*beside).ToDesignRect();
        if (at.width >= fit.box.width || at.height >= fit.box.height) continue;
        if (Overlap(fit.inked, at)) covered.push_back(beside->name());
    }
    return covered;
}

// Every label under `root` that shows a text, the inactive ones included.
inline void CollectLabels(engine::GameObject& root, std::vector<engine::Text*>& out) {
    if (auto* text = root.GetComponent<engine::Text>(); text && !text->text().empty()) out.push_back(text);
    for (engine::GameObject* child : root.children()) CollectLabels(*child, out);
}

// Each shown text under `screen`: within its rectangle, its written lines unbroken, clear of the
// pictures beside it and, given a dialog's inner area, inside it.
inline void ExpectTextsFit(engine::TtfTextRasteriser& fonts, engine::GameObject& screen,
                           const std::string& what, std::optional<engine::UiRect> inside = std::nullopt) {
    std::vector<engine::Text*> labels;
    CollectLabels(screen, labels);
    for (const engine::Text* label : labels) {
        if (!label->gameObject().activeInHierarchy()) continue;
        const TextFit fit = MeasureText(fonts, *label);
        const std::string shown = what + ": \"" + fit.text + "\": ";
        EXPECT_FALSE(fit.overflows) << shown << fit.wrappedLines << " lines, drawn " << fit.drawn.width
                                    << " x " << fit.drawn.height << " in " << fit.box.width << " x "
                                    << fit.box.height;
        EXPECT_FALSE(fit.breaksALine)
            << shown << fit.authoredLines << " lines written, " << fit.wrappedLines << " drawn";
        for (const std::string& covered : PicturesCovered(*label, fit))
            ADD_FAILURE() << shown << "drawn over " << covered;
        if (inside) {
            const engine::UiRect& in = *inside;
            EXPECT_TRUE(fit.inked.x >= in.x && fit.inked.xMax() <= in.xMax() && fit.inked.y >= in.y &&
                        fit.inked.yMax() <= in.yMax())
                << shown << "reaches past the dialog's rim";
        }
    }
}

}  // namespace vf::test

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/text_rasteriser.h"

namespace engine {

// Renders texts with SDL_ttf from a font collection (the Noto CJK .ttc files): the Korean face
// ("Noto Sans CJK KR") or the Japanese one ("Noto Sans CJK JP"), found by family name. Renders to
// memory only, so it needs no window or renderer. One font is kept open per face and
// weight and set to the size of each text it draws.
// A text with a character the face has no glyph for goes to the fallback rasteriser when one is set
// (the page's fonts are cut to the translated texts; names typed by players may hold anything).
class TtfTextRasteriser : public TextRasteriser {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* kBoldPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

    // An empty bold path renders bold texts with the regular file.
    explicit TtfTextRasteriser(std::string regularPath = kRegularPath, std::string boldPath = kBoldPath);
    ~TtfTextRasteriser() override;
    TtfTextRasteriser(const TtfTextRasteriser&) = delete;
    TtfTextRasteriser& operator=(const TtfTextRasteriser&) = delete;

    // False when the library could not start or the regular file has neither face.
    bool ok() const;
    // The face index used for a face in the regular file (-1 when missing).
    int FaceIndex(FontFace face) const;
    const std::string& regularPath() const;
    const std::string& boldPath() const;

    // Renders texts this rasteriser's fonts cannot fully draw; null draws them here, missing glyphs
    // and all. Not owned.
    void SetFallback(TextRasteriser* fallback);
    // True when the font `key` is drawn with has a glyph for every character of its text (line
    // breaks and other control characters need none). False when that font cannot be opened.
    bool Covers(const TextRasterKey& key);

    bool Rasterise(const TextRasterKey& key, RasterisedText& out) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine

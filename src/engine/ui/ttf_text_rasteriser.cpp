/*
 * Draws texts into plain RGBA bytes with SDL_ttf. The constructor looks up the face indices in the
 * regular and bold files and starts the library; fonts are opened later, when a text first needs
 * them. Rasterise gets its font from State::Font, offers the text to the fallback if a glyph is
 * missing, and otherwise breaks the lines, renders them and copies the pixels out. Fonts are
 * shared between texts, so size and alignment are set again for each one.
 */
#include "engine/ui/ttf_text_rasteriser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "engine/font_faces.h"
#include "engine/ui/line_breaker.h"
#include "engine/utf8.h"

namespace engine {

namespace {

// One face of a font file, kept open once and set to the size of each text it draws: a CJK face
// holds about a megabyte of tables, so a face per size would multiply that by every size in use.
struct OpenFont {
    FontFace face;
    // The weight asked for, which may be drawn from the regular file with a bold style.
    bool bold;
    // The size the font is set to now, not the one it was opened with.
    int size;
    TTF_Font* font;
};

int AlignOf(HorizontalAlign a) {
    if (a == HorizontalAlign::Center) return TTF_WRAPPED_ALIGN_CENTER;
    if (a == HorizontalAlign::Right) return TTF_WRAPPED_ALIGN_RIGHT;
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

struct TtfTextRasteriser::State {
    std::string regularPath;
    std::string boldPath;
    // Indexed by the FontFace value, Korean 0 and Japanese 1; -1 means the file lacks that face.
    int regularIndex[2] = {-1, -1};
    int boldIndex[2] = {-1, -1};
    bool ttfOk = false;
    std::vector<OpenFont> fonts;
    TextRasteriser* fallback = nullptr;

    // Returns a font the state still owns, opened on first use. A later call for the same face and
    // weight may change its size, so a caller asks again for each text.
    TTF_Font* Font(FontFace face, int size, bool bold) {
        for (OpenFont& f : fonts) {
            if (f.face != face || f.bold != bold) continue;
            if (f.size != size) {
                // On failure f.size keeps its old value, so the next request for this size tries
                // again.
                if (TTF_SetFontSize(f.font, size) != 0) {
                    std::fprintf(stderr, "text: cannot set the size %d: %s\n", size, TTF_GetError());
                    return nullptr;
                }
                f.size = size;
            }
            return f.font;
        }
        const auto slot = static_cast<size_t>(face);
        // Without a bold face in the bold file, the regular face is opened and given SDL_ttf's
        // bold style below. That font is stored under bold, apart from the plain one, so the style
        // does not leak into regular texts.
        const bool useBold = bold && boldIndex[slot] >= 0;
        const std::string& path = useBold ? boldPath : regularPath;
        const int index = useBold ? boldIndex[slot] : regularIndex[slot];
        if (index < 0) return nullptr;
        TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, index);
        if (!font) {
            std::fprintf(stderr, "text: cannot open face %d of %s: %s\n", index, path.c_str(),
                         TTF_GetError());
            return nullptr;
        }
        if (bold && !useBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        fonts.push_back({face, bold, size, font});
        return font;
    }
};

TtfTextRasteriser::TtfTextRasteriser(std::string regularPath, std::string boldPath)
    : state_(std::make_unique<State>()) {
    state_->regularPath = std::move(regularPath);
    state_->boldPath = std::move(boldPath);
    const FontFace faces[] = {FontFace::Korean, FontFace::Japanese};
    // In the same order as `faces`, so result i of each search belongs to faces[i].
    const std::string_view families[] = {FontFaceFamily(faces[0]), FontFaceFamily(faces[1])};
    const std::vector<int> regular = FindFontFaces(state_->regularPath, families);
    const std::vector<int> bold = state_->boldPath.empty() ? std::vector<int>(std::size(families), -1)
                                                           : FindFontFaces(state_->boldPath, families);
    for (size_t i = 0; i < std::size(faces); ++i) {
        const auto slot = static_cast<size_t>(faces[i]);
        state_->regularIndex[slot] = regular[i];
        state_->boldIndex[slot] = bold[i];
    }
    state_->ttfOk = TTF_Init() == 0;
}

TtfTextRasteriser::~TtfTextRasteriser() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (const OpenFont& f : state_->fonts) TTF_CloseFont(f.font);
    if (state_->ttfOk) TTF_Quit();
}

bool TtfTextRasteriser::ok() const {
    return state_->ttfOk && (state_->regularIndex[0] >= 0 || state_->regularIndex[1] >= 0);
}

int TtfTextRasteriser::FaceIndex(FontFace face) const {
    return state_->regularIndex[static_cast<size_t>(face)];
}

const std::string& TtfTextRasteriser::regularPath() const {
    return state_->regularPath;
}

const std::string& TtfTextRasteriser::boldPath() const {
    return state_->boldPath;
}

void TtfTextRasteriser::SetFallback(TextRasteriser* fallback) {
    state_->fallback = fallback;
}

bool TtfTextRasteriser::Covers(const TextRasterKey& key) {
    if (!state_->ttfOk || key.fontSize <= 0) return false;
    TTF_Font* font = state_->Font(key.face, key.fontSize, key.bold);
    if (!font) return false;
    for (size_t pos = 0; pos < key.text.size();) {
        const Utf8Step step = DecodeUtf8At(key.text, pos);
        pos += step.length;
        if (step.codePoint < 0x20 || step.codePoint == 0x7F) continue;
        if (TTF_GlyphIsProvided32(font, step.codePoint) == 0) return false;
    }
    return true;
}

bool TtfTextRasteriser::Rasterise(const TextRasterKey& key, RasterisedText& out) {
    out.width = out.height = 0;
    out.rgba.clear();
    if (!state_->ttfOk || key.fontSize <= 0) return false;
    // An empty text succeeds with a 0 by 0 rendering and no pixels, without opening a font.
    if (key.text.empty()) return true;
    TTF_Font* font = state_->Font(key.face, key.fontSize, key.bold);
    if (!font) return false;
    // Covers asks for the same face, size and weight, so `font` is still set up for this text
    // afterwards.
    if (state_->fallback && !Covers(key)) {
        if (state_->fallback->Rasterise(key, out)) return true;
        // A fallback that failed may have left something in `out`; it is emptied before the text
        // is drawn here, missing glyphs included.
        out.width = out.height = 0;
        out.rgba.clear();
    }
    // The alignment stays on the shared font, so without this a text would take over that of the
    // one before.
    TTF_SetFontWrappedAlign(font, AlignOf(key.align));
    const SDL_Color white{255, 255, 255, 255};
    // Lines are broken here, by the rules of the text's script; the font only breaks at '\n'.
    const std::string lines = BreakLines(key.text, key.wrapWidth, [font](std::string_view line) {
        // SDL_ttf needs a terminated string, which a view into the text does not promise. A line
        // that cannot be measured counts as 0 wide.
        const std::string text(line);
        int w = 0;
        int h = 0;
        return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
    });
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), white, 0);
    if (!rendered) return false;
    // RGBA32 means the bytes lie in the order R, G, B, A on any byte order, as RasterisedText
    // expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    // Rows are copied one by one because the surface may pad them: at 10 pixels wide, 40 bytes are
    // taken from each row even if the pitch is larger.
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    out.rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + rowBytes * static_cast<size_t>(y),
                    src + static_cast<size_t>(y) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine

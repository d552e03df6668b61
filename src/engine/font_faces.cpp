#include "engine/font_faces.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// Size only matters for rendering; face names and glyph coverage do not depend on it.
constexpr int kProbePointSize = 16;

// TTF_Init and TTF_Quit are reference counted, so this nests with any other user of the library.
class TtfSession {
public:
    TtfSession() : m_Ok(TTF_Init() == 0) {}
    ~TtfSession() {
        if (m_Ok) TTF_Quit();
    }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
    bool ok() const { return m_Ok; }

private:
    bool m_Ok;
};

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

FontPtr OpenFace(const std::string& path, long index) {
    return FontPtr(TTF_OpenFontIndex(path.c_str(), kProbePointSize, index));
}

// Calls `visit(index, familyName)` for the faces of `path` in index order (the name is null for a
// face that cannot be opened) while it returns true. Nothing is visited when the file cannot be opened.
template <class Visit>
void VisitFaces(const std::string& path, Visit visit) {
    const TtfSession session;
    if (!session.ok()) return;
    const FontPtr first = OpenFace(path, 0);
    if (!first) return;
    const long count = TTF_FontFaces(first.get());
    for (long index = 0; index < count; ++index) {
        const FontPtr face = index == 0 ? nullptr : OpenFace(path, index);
        TTF_Font* font = index == 0 ? first.get() : face.get();
        if (!visit(index, font != nullptr ? TTF_FontFaceFamilyName(font) : nullptr)) return;
    }
}

}  // namespace

std::vector<std::string> ListFontFaces(const std::string& path) {
    std::vector<std::string> families;
    VisitFaces(path, [&](long, const char* family) {
        families.emplace_back(family != nullptr ? family : "");
        return true;
    });
    return families;
}

int FindFontFace(const std::string& path, std::string_view familyName) {
    return FindFontFaces(path, std::span(&familyName, 1)).front();
}

std::vector<int> FindFontFaces(const std::string& path, std::span<const std::string_view> familyNames) {
    std::vector<int> found(familyNames.size(), -1);
    size_t left = found.size();
    if (left == 0) return found;
    VisitFaces(path, [&](long index, const char* family) {
        if (family == nullptr) return true;  // a face that cannot be opened names nothing
        for (size_t i = 0; i < familyNames.size(); ++i) {
            if (found[i] >= 0 || familyNames[i] != family) continue;
            found[i] = static_cast<int>(index);
            --left;
        }
        return left > 0;
    });
    return found;
}

std::optional<std::vector<char32_t>> FindMissingGlyphs(const std::string& path, int faceIndex,
                                                       std::span<const char32_t> codePoints) {
    const TtfSession session;
    if (!session.ok() || faceIndex < 0) return std::nullopt;
    const FontPtr font = OpenFace(path, faceIndex);
    if (!font) return std::nullopt;
    std::vector<char32_t> missing;
    for (const char32_t codePoint : codePoints) {
        if (TTF_GlyphIsProvided32(font.get(), codePoint) != 0) continue;
        if (std::find(missing.begin(), missing.end(), codePoint) == missing.end())
            missing.push_back(codePoint);
    }
    return missing;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The languages a text can be in; they choose the face of the Noto CJK collection.
enum class TextLanguage : uint8_t { Korean, Japanese, English };
// Faces of the collection: the Korean face, and the Japanese face (also used for English).
enum class FontFace : uint8_t { Korean, Japanese };

constexpr FontFace FaceForLanguage(TextLanguage language) {
    return language == TextLanguage::Korean ? FontFace::Korean : FontFace::Japanese;
}
// Family names of the faces inside the collection.
constexpr const char* FontFaceFamily(FontFace face) {
    return face == FontFace::Korean ? "Noto Sans CJK KR" : "Noto Sans CJK JP";
}

enum class HorizontalAlign : uint8_t { Left, Center, Right };
enum class VerticalAlign : uint8_t { Top, Middle, Bottom };

// Everything that changes a text's pixels (colour does not: it tints a white rendering).
struct TextRasterKey {
    std::string text;
    int fontSize = 32;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
    FontFace face = FontFace::Japanese;
    HorizontalAlign align = HorizontalAlign::Left;  // of the lines within the rendering
    bool bold = false;
    bool operator==(const TextRasterKey&) const = default;
};

}  // namespace engine

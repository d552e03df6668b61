#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One decoding step at text[pos]: the code point there and the bytes it spans. An ill-formed
// sequence (a bad lead or continuation byte, a truncated, overlong or surrogate sequence, or a value
// above U+10FFFF) gives U+FFFD spanning its maximal ill-formed subpart, at least one byte, the
// Unicode recommended practice.
struct Utf8Step {
    char32_t codePoint = 0;
    size_t length = 1;
    bool wellFormed = true;
};
Utf8Step DecodeUtf8At(std::string_view text, size_t pos);

// Decodes UTF-8 text into code points, appending them to `out`. Returns false when the text is not
// well-formed UTF-8 (a bad lead or continuation byte, a truncated, overlong or surrogate sequence, or
// a value above U+10FFFF); each bad byte then decodes as U+FFFD so the rest of the text is kept.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

// Appends the UTF-8 encoding of one code point (U+FFFD for a value that is not a scalar value).
void AppendUtf8(char32_t codePoint, std::string& out);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// `text` with every byte that does not begin a well-formed sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

}  // namespace engine

/*
 * Repairs UTF-8 and converts it to and from UTF-16, one code point at a time. UTF-8 input is
 * decoded by the engine, whose steps give a code point and the number of bytes it took; surrogate
 * pairs are worked out here.
 */
#include "data/utf.h"

#include "engine/utf8.h"

namespace vf {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::string RepairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const engine::Utf8Step step = engine::DecodeUtf8At(bytes, pos);
        engine::AppendUtf8(step.codePoint, out);
        pos += step.length;
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const engine::Utf8Step step = engine::DecodeUtf8At(bytes, pos);
        const char32_t cp = step.codePoint;
        pos += step.length;
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            // Code points from 0x10000 up need two units of 10 bits each. U+1F600 leaves 0xF600,
            // whose upper bits 0x3D give 0xD83D and whose lower bits 0x200 give 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // The bounds test comes before the next unit is read, so a high surrogate at the end
        // counts as lone.
        if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            const char32_t cp = 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00);
            engine::AppendUtf8(cp, out);
            // The low surrogate was used up by the pair; without this step it would be written
            // again as U+FFFD.
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            engine::AppendUtf8(kReplacement, out);
        } else {
            engine::AppendUtf8(u, out);
        }
    }
    return out;
}

}  // namespace vf

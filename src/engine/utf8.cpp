/*
 * Converts text between UTF-8 bytes and code points, keeping no state between calls. DecodeUtf8At
 * alone judges whether a sequence is well-formed; the validator and the decoder both walk the text
 * with it, so they cannot disagree. ToValidUtf8 validates first and sends only ill-formed text
 * through the decoder and back through AppendUtf8.
 */
#include "engine/utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

Utf8Step DecodeUtf8At(std::string_view text, size_t pos) {
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads without a bounds check, so pos must be below text.size(); the loops in this file test
    // that before each call.
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80U) return {lead, 1, true};
    int trailing = 0;
    char32_t codePoint = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        trailing = 1;
        codePoint = lead & 0x1FU;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        trailing = 2;
        codePoint = lead & 0x0FU;
        if (lead == 0xE0U) low = 0xA0;   // no overlong forms
        if (lead == 0xEDU) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        trailing = 3;
        codePoint = lead & 0x07U;
        if (lead == 0xF0U) low = 0x90;   // no overlong forms
        if (lead == 0xF4U) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {kReplacement, 1, false};
    }
    // Counts the bytes accepted so far, so a failure stops before the offending byte: E2 82 41
    // fails with length 2, and 41 can still begin a sequence.
    size_t length = 1;
    for (int i = 0; i < trailing; ++i, ++length) {
        if (pos + length >= text.size()) return {kReplacement, length, false};
        const unsigned char next = byteAt(pos + length);
        // Only the first continuation byte has a narrowed range; later ones may be anything from
        // 80 to BF.
        const unsigned char lo = i == 0 ? low : 0x80;
        const unsigned char hi = i == 0 ? high : 0xBF;
        if (next < lo || next > hi) return {kReplacement, length, false};
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    return {codePoint, length, true};
}

bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    bool wellFormed = true;
    size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Step step = DecodeUtf8At(text, pos);
        if (step.wellFormed) {
            out.push_back(step.codePoint);
            pos += step.length;
        } else {  // each bad byte on its own
            out.push_back(kReplacement);
            wellFormed = false;
            // Steps one byte, not step.length: E2 82 41 gives U+FFFD for E2, another for 82, which
            // is a bad lead by itself, and then 41.
            ++pos;
        }
    }
    return wellFormed;
}

void AppendUtf8(char32_t codePoint, std::string& out) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = kReplacement;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (codePoint >> 6U)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else if (codePoint < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
        out.push_back(static_cast<char>(0xE0U | (codePoint >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (codePoint >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
}

bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Step step = DecodeUtf8At(text, pos);
        if (!step.wellFormed) return false;
        pos += step.length;
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::vector<char32_t> codePoints;
    DecodeUtf8(text, codePoints);
    std::string out;
    // Only a starting size: a bad byte grows from one byte to the three of U+FFFD, so the string
    // may still have to grow.
    out.reserve(text.size() + 8);
    for (char32_t c : codePoints) AppendUtf8(c, out);
    return out;
}

}  // namespace engine

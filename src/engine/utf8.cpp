#include "engine/utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// Decodes the sequence starting at text[pos]; on success sets `codePoint` and `length`.
bool DecodeOne(std::string_view text, size_t pos, char32_t& codePoint, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    char32_t minimum = 0;
    if (lead < 0x80U) {
        codePoint = lead;
        length = 1;
        return true;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        codePoint = lead & 0x1FU;
        length = 2;
        minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        codePoint = lead & 0x0FU;
        length = 3;
        minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        codePoint = lead & 0x07U;
        length = 4;
        minimum = 0x10000;
    } else {
        return false;
    }
    if (pos + length > text.size()) return false;
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) return false;
        codePoint = (codePoint << 6U) | (byte & 0x3FU);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint >= minimum && codePoint <= 0x10FFFF && !surrogate;
}

}  // namespace

bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    bool wellFormed = true;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t codePoint = 0;
        size_t length = 0;
        if (DecodeOne(text, pos, codePoint, length)) {
            out.push_back(codePoint);
            pos += length;
        } else {
            out.push_back(kReplacement);
            wellFormed = false;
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
    char32_t codePoint = 0;
    size_t length = 0;
    for (size_t pos = 0; pos < text.size(); pos += length) {
        if (!DecodeOne(text, pos, codePoint, length)) return false;
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::vector<char32_t> codePoints;
    DecodeUtf8(text, codePoints);
    std::string out;
    out.reserve(text.size() + 8);
    for (char32_t c : codePoints) AppendUtf8(c, out);
    return out;
}

}  // namespace engine

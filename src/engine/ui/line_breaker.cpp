#include "engine/ui/line_breaker.h"

#include <algorithm>
#include <vector>

#include "engine/utf8.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Scripts that break between any two characters: kana, Han, CJK punctuation and full-width forms.
// Hangul is not among them: Korean breaks between words.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60);
}

// Marks that may not begin a line.
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kMarks =
        U"。、，．・：；！？」』）］｝】〉》〕〙〗〟’”»ー～…‥々ゝゞヽヾ"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        U"！）．，：；？］｝｡､ｰ"
        U")]},.!?:;%";
    return kMarks.find(c) != std::u32string_view::npos;
}

// Marks that may not end a line.
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kMarks = U"「『（［｛【〈《〔〘〖〝‘“«（［｛｢([{";
    return kMarks.find(c) != std::u32string_view::npos;
}

struct Span {
    size_t begin;
    size_t end;  // one past the last code point, trailing spaces excluded
};

class ParagraphBreaker {
public:
    ParagraphBreaker(std::u32string_view text, int maxWidth, const MeasureLine& measure)
        : text_(text), maxWidth_(maxWidth), measure_(measure) {}

    std::vector<Span> Break() {
        std::vector<Span> lines;
        size_t start = SkipSpaces(0);
        while (start < text_.size()) {
            const size_t end = LineEnd(start);
            lines.push_back({start, TrimEnd(start, end)});
            start = SkipSpaces(end);
        }
        if (lines.empty()) lines.push_back({0, 0});
        AvoidLoneLastWord(lines);
        return lines;
    }

private:
    // True when a line may break right before position i.
    bool CanBreakBefore(size_t i) const {
        if (i == 0 || i >= text_.size()) return false;
        const char32_t before = text_[i - 1];
        const char32_t after = text_[i];
        if (IsSpace(after)) return false;
        if (NoLineStart(after)) return false;
        if (IsSpace(before)) return true;
        if (NoLineEnd(before)) return false;
        return BreaksAnywhere(before) || BreaksAnywhere(after);
    }

    bool Fits(size_t begin, size_t end) const { return Width(begin, TrimEnd(begin, end)) <= maxWidth_; }

    int Width(size_t begin, size_t end) const {
        scratch_.clear();
        for (size_t i = begin; i < end; ++i) AppendUtf8(text_[i], scratch_);
        return measure_(scratch_);
    }

    // Where the line that starts at `start` ends: the furthest break that fits.
    size_t LineEnd(size_t start) const {
        size_t best = start;
        for (size_t i = start + 1; i <= text_.size(); ++i) {
            if (i < text_.size() && !CanBreakBefore(i)) continue;
            if (!Fits(start, i)) break;
            best = i;
        }
        if (best > start) return best;
        // One unit is wider than the line: split it between characters.
        size_t end = start + 1;
        while (end < text_.size() && Fits(start, end + 1)) ++end;
        return end;
    }

    size_t SkipSpaces(size_t i) const {
        while (i < text_.size() && IsSpace(text_[i])) ++i;
        return i;
    }

    size_t TrimEnd(size_t begin, size_t end) const {
        while (end > begin && IsSpace(text_[end - 1])) --end;
        return end;
    }

    bool HasBreakInside(const Span& s) const {
        for (size_t i = s.begin + 1; i < s.end; ++i)
            if (CanBreakBefore(i)) return true;
        return false;
    }

    // A last line of one unbreakable unit (a word, or a kana with its closing mark) takes the unit
    // before it along, when the two fit.
    void AvoidLoneLastWord(std::vector<Span>& lines) const {
        if (lines.size() < 2) return;
        Span& last = lines.back();
        Span& prev = lines[lines.size() - 2];
        if (HasBreakInside(last) || !CanBreakBefore(last.begin)) return;
        size_t split = 0;
        for (size_t i = prev.end - 1; i > prev.begin; --i) {
            if (CanBreakBefore(i)) {
                split = i;
                break;
            }
        }
        if (split == 0 || Width(split, last.end) > maxWidth_) return;
        last.begin = split;
        prev.end = TrimEnd(prev.begin, split);
    }

    std::u32string_view text_;
    int maxWidth_;
    const MeasureLine& measure_;
    mutable std::string scratch_;
};

}  // namespace

std::string BreakLines(std::string_view text, int maxWidth, const MeasureLine& measure) {
    if (maxWidth <= 0 || text.empty()) return std::string(text);
    std::vector<char32_t> decoded;
    DecodeUtf8(text, decoded);
    const std::u32string_view all(decoded.data(), decoded.size());
    std::string out;
    size_t paragraphStart = 0;
    while (true) {
        const size_t newline = all.find(U'\n', paragraphStart);
        const std::u32string_view paragraph =
            all.substr(paragraphStart, newline == std::u32string_view::npos ? std::u32string_view::npos
                                                                            : newline - paragraphStart);
        const std::vector<Span> lines = ParagraphBreaker(paragraph, maxWidth, measure).Break();
        for (size_t l = 0; l < lines.size(); ++l) {
            if (l > 0) out += '\n';
            for (size_t i = lines[l].begin; i < lines[l].end; ++i) AppendUtf8(paragraph[i], out);
        }
        if (newline == std::u32string_view::npos) break;
        out += '\n';
        paragraphStart = newline + 1;
    }
    return out;
}

}  // namespace engine

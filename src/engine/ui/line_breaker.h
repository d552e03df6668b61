#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Width in pixels of one line of text as the font would draw it.
using MeasureLine = std::function<int(std::string_view line)>;

// Breaks `text` into lines no wider than `maxWidth` and returns it with '\n' between the lines.
// Existing '\n' are kept. The rules follow the scripts the game's texts use:
// - Latin and Hangul break between words only; the space at a break is dropped.
// - Kana and Han break between any two characters, except that a line never starts with a closing
//   mark (。、！？」） small kana, ー and the like) and never ends with an opening mark (「（『 and the
//   like).
// - When the last line of a paragraph would hold a single word (or a single kana with its mark)
//   and the line above has more than one, the one before it moves down too, if the two fit.
// A unit wider than `maxWidth` on its own is split between characters. `maxWidth` <= 0 returns the
// text unchanged.
std::string BreakLines(std::string_view text, int maxWidth, const MeasureLine& measure);

}  // namespace engine

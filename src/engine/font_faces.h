#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Font files may be collections (.ttc) holding several faces; these look inside one without keeping it
// open. Each call initialises the font library for its own duration, so none needs a running window.

// Family names of the faces in `path`, in face-index order; empty when the file cannot be opened.
std::vector<std::string> ListFontFaces(const std::string& path);

// Index of the first face of `path` whose family name is exactly `familyName`
// (e.g. "Noto Sans CJK KR"), or -1 when no face has that name or the file cannot be opened.
int FindFontFace(const std::string& path, std::string_view familyName);

// The same for several names at once, an index per name in their order. Faces are opened one by one
// only until every name is found: opening a CJK face reads about two megabytes of its tables.
std::vector<int> FindFontFaces(const std::string& path, std::span<const std::string_view> familyNames);

// The code points of `codePoints` for which face `faceIndex` of `path` has no glyph, each once, in
// first-seen order. Absent when that face cannot be opened.
std::optional<std::vector<char32_t>> FindMissingGlyphs(const std::string& path, int faceIndex,
                                                       std::span<const char32_t> codePoints);

}  // namespace engine

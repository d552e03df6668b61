#pragma once

#include <string_view>

namespace vf::platform {

// System-language identifiers. The game's texts exist in English (10), Japanese (22) and
// Korean (23); the rest of the numbering names the other system languages so that a stored
// setting means the same on every device. Every Chinese locale maps to Chinese (6); the
// simplified and traditional identifiers (40, 41) are part of the numbering but not produced.
namespace language {
enum Id : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};
}  // namespace language

// The identifier of a locale code such as "ko", "ja_JP", "en-US" or "fr_FR.UTF-8": its language
// part (up to the first '-', '_', '.' or '@', any letter case) as an ISO 639 code. Codes of
// languages outside the numbering, "C", "POSIX" and "" give language::Unknown.
int LanguageFromLocale(std::string_view locale);

}  // namespace vf::platform

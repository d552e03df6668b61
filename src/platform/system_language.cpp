/*
 * Maps a locale name to the numbering of system languages. The name is cut down to its lower-case
 * language part, which is then looked up in a fixed table by exact match. Several codes may share
 * an identifier, as nb, nn and no do, so the mapping cannot be reversed. No state is kept between
 * calls.
 */
#include "platform/system_language.h"

#include <algorithm>
#include <array>
#include <string>

namespace vf::platform {
namespace {

struct LanguageCode {
    std::string_view code;
    int id;
};

// ISO 639-1 codes, and the old codes iw, in and sh still seen in locale names.
constexpr std::array kLanguageCodes = {
    LanguageCode{"af", language::Afrikaans},     LanguageCode{"ar", language::Arabic},
    LanguageCode{"be", language::Belarusian},    LanguageCode{"bg", language::Bulgarian},
    LanguageCode{"bs", language::SerboCroatian}, LanguageCode{"ca", language::Catalan},
    LanguageCode{"cs", language::Czech},         LanguageCode{"da", language::Danish},
    LanguageCode{"de", language::German},        LanguageCode{"el", language::Greek},
    LanguageCode{"en", language::English},       LanguageCode{"es", language::Spanish},
    LanguageCode{"et", language::Estonian},      LanguageCode{"eu", language::Basque},
    LanguageCode{"fi", language::Finnish},       LanguageCode{"fo", language::Faroese},
    LanguageCode{"fr", language::French},        LanguageCode{"he", language::Hebrew},
    LanguageCode{"hr", language::SerboCroatian}, LanguageCode{"hu", language::Hungarian},
    LanguageCode{"id", language::Indonesian},    LanguageCode{"in", language::Indonesian},
    LanguageCode{"is", language::Icelandic},     LanguageCode{"it", language::Italian},
    LanguageCode{"iw", language::Hebrew},        LanguageCode{"ja", language::Japanese},
    LanguageCode{"ko", language::Korean},        LanguageCode{"lt", language::Lithuanian},
    LanguageCode{"lv", language::Latvian},       LanguageCode{"nb", language::Norwegian},
    LanguageCode{"nl", language::Dutch},         LanguageCode{"nn", language::Norwegian},
    LanguageCode{"no", language::Norwegian},     LanguageCode{"pl", language::Polish},
    LanguageCode{"pt", language::Portuguese},    LanguageCode{"ro", language::Romanian},
    LanguageCode{"ru", language::Russian},       LanguageCode{"sh", language::SerboCroatian},
    LanguageCode{"sk", language::Slovak},        LanguageCode{"sl", language::Slovenian},
    LanguageCode{"sr", language::SerboCroatian}, LanguageCode{"sv", language::Swedish},
    LanguageCode{"th", language::Thai},          LanguageCode{"tr", language::Turkish},
    LanguageCode{"uk", language::Ukrainian},     LanguageCode{"vi", language::Vietnamese},
    LanguageCode{"zh", language::Chinese},
};

std::string LanguagePart(std::string_view locale) {
    // With no separator find_first_of gives npos, and substr(0, npos) keeps the whole name, so a
    // bare "ko" works. "zh-Hant_TW" stops at the first separator and leaves "zh".
    const size_t end = locale.find_first_of("-_.@");
    std::string part(locale.substr(0, end));
    // Only A to Z are folded, by hand, so the result does not depend on the process's C locale;
    // other bytes pass unchanged.
    std::transform(part.begin(), part.end(), part.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return part;
}

}  // namespace

int LanguageFromLocale(std::string_view locale) {
    const std::string part = LanguagePart(locale);
    // A linear scan, so the table needs no sorting and a new entry can go anywhere; if a code were
    // listed twice, the first entry would win. An empty part, as from "" or "_US", equals no code
    // and ends as Unknown.
    const auto* found = std::find_if(kLanguageCodes.begin(), kLanguageCodes.end(),
                                     [&](const LanguageCode& entry) { return entry.code == part; });
    return found != kLanguageCodes.end() ? found->id : language::Unknown;
}

}  // namespace vf::platform

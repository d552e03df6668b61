#pragma once

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace vf {

// The text of `key` in the current language (the key itself when there is no store or no row).
std::string Translate(std::string_view key);
// Sets `text` (when given) to the translation of `key`, drawn in the face of the current language.
void SetTranslatedText(engine::Text* text, std::string_view key);

}  // namespace vf

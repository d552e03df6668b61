/*
 * Looks a key up in the shared data store and puts the result into a text component, picking its
 * language from the store's setting; any setting other than Korean or Japanese counts as English.
 */
#include "game_ui/translated_text.h"

#include "data/data_manager.h"
#include "data/translation_table.h"
#include "engine/ui/text.h"

namespace vf {
namespace {

engine::TextLanguage LanguageOf(int language) {
    if (language == valLanguageKorean) return engine::TextLanguage::Korean;
    if (language == valLanguageJapanese) return engine::TextLanguage::Japanese;
    return engine::TextLanguage::English;
}

}  // namespace

std::string Translate(std::string_view key) {
    const DataManager* data = DataManager::instance();
    return data ? data->GetCurrentTranslation(key) : std::string(key);
}

void SetTranslatedText(engine::Text* text, std::string_view key) {
    if (!text) return;
    // Without a store the text keeps the language it had.
    if (const DataManager* data = DataManager::instance())
        text->SetLanguage(LanguageOf(data->settingLanaguage()));
    text->SetText(Translate(key));
}

}  // namespace vf

#include "framework/ui_build.h"

#include <string>

#include "data/data_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui_slices.h"

namespace vf::ui {

engine::Canvas* MakeCanvas(engine::Engine& engine, std::string_view name, int sortingOrder,
                           engine::GameObject* parent) {
    engine::GameObject* o = engine.CreateObject(std::string(name), parent);
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

engine::GameObject* MakeRect(engine::Engine& engine, engine::GameObject* parent, std::string_view name,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* o = engine.CreateObject(std::string(name), parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return o;
}

engine::GameObject* MakeStretched(engine::Engine& engine, engine::GameObject* parent, std::string_view name) {
    engine::GameObject* o = engine.CreateObject(std::string(name), parent);
    o->AddComponent<engine::RectTransform>()->StretchToParent();
    return o;
}

engine::Image* AddImage(engine::GameObject& object, std::string_view sprite, engine::Color color) {
    auto* image = object.AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    const engine::UiSliceBorder border = SliceBorderOf(sprite);
    image->SetSliceBorder(border.left, border.right, border.top, border.bottom);
    return image;
}

engine::Text* AddText(engine::GameObject& object, int fontSize, engine::HorizontalAlign align, engine::Color color) {
    auto* text = object.AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(align, engine::VerticalAlign::Middle);
    text->SetColor(color);
    return text;
}

engine::TextLanguage CurrentTextLanguage() {
    const DataManager* data = DataManager::instance();
    const int language = data ? data->settingLanaguage() : valLanguageEnglish;
    if (language == valLanguageKorean) return engine::TextLanguage::Korean;
    if (language == valLanguageJapanese) return engine::TextLanguage::Japanese;
    return engine::TextLanguage::English;
}

void SetTranslated(engine::Text* text, std::string_view key) {
    if (!text) return;
    const DataManager* data = DataManager::instance();
    text->SetText(data ? data->GetCurrentTranslation(key) : std::string(key));
    text->SetLanguage(CurrentTextLanguage());
}

engine::Button* AddButton(engine::GameObject& object, std::string_view sprite) {
    engine::Image* image = AddImage(object, sprite);
    auto* button = object.AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    return button;
}

}  // namespace vf::ui

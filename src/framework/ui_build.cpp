/*
 * Builds the canvases, rects, images, texts and buttons that make up the game's UI in code. The
 * small helpers add one component or create one object, and MakeWideButton and MakeBlockingScreen
 * combine them into finished pieces. Text goes through CurrentTextLanguage and Translate, which
 * read the DataManager singleton on each call and fall back to English and to the bare key when
 * there is none. The language is read only at that moment, so texts already built have to be set
 * again after it changes.
 */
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
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                             engine::Vec2 pivot) {
    engine::GameObject* o = engine.CreateObject(std::string(name), parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    // Both anchors get the same point, which pins the rect to one spot of its parent;
    // MakeStretched is the variant that follows the parent's size.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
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
    // The slice border is looked up by sprite name, so callers never pass one; a sprite swapped in
    // later does not go through this lookup.
    const engine::UiSliceBorder border = SliceBorderOf(sprite);
    image->SetSliceBorder(border.left, border.right, border.top, border.bottom);
    return image;
}

engine::Image* AddImage(engine::GameObject& object, std::string_view sprite, Pointers pointers) {
    engine::Image* image = AddImage(object, sprite);
    // This overload differs from the colour one in stating outright whether the image takes
    // pointer hits.
    image->SetRaycastTarget(pointers == Pointers::Take);
    return image;
}

engine::Text* AddText(engine::GameObject& object, int fontSize, engine::HorizontalAlign align,
                      engine::Color color) {
    auto* text = object.AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(align, engine::VerticalAlign::Middle);
    text->SetColor(color);
    // Numbers and names are never translated, but they are drawn in the language's face too: a
    // text left on the default face would open a second face of the font (2 MB) for its digits.
    text->SetLanguage(CurrentTextLanguage());
    return text;
}

engine::TextLanguage CurrentTextLanguage() {
    const DataManager* data = DataManager::instance();
    // Scenes can be built without a DataManager, in which case texts are English.
    const int language = data ? data->settingLanaguage() : valLanguageEnglish;
    if (language == valLanguageKorean) return engine::TextLanguage::Korean;
    if (language == valLanguageJapanese) return engine::TextLanguage::Japanese;
    // Any language number other than Korean or Japanese ends up here, so a new language needs its
    // own case above.
    return engine::TextLanguage::English;
}

std::string Translate(std::string_view key) {
    const DataManager* data = DataManager::instance();
    // Showing the key keeps the text non-empty for any non-empty key.
    return data ? data->GetCurrentTranslation(key) : std::string(key);
}

void SetTranslated(engine::Text* text, std::string_view key) {
    if (!text) return;
    text->SetText(Translate(key));
    // The face is set together with the words, so a text built under another language does not
    // keep its old one.
    text->SetLanguage(CurrentTextLanguage());
}

engine::Button* AddButton(engine::GameObject& object, std::string_view sprite) {
    // The image comes first because the button needs it as its target graphic.
    engine::Image* image = AddImage(object, sprite);
    auto* button = object.AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    return button;
}

engine::Button* AddPlainButton(engine::GameObject& object, std::string_view sprite) {
    engine::Button* button = AddButton(object, sprite);
    // For buttons that should show no visual change of their own when their state changes.
    button->SetTransition(engine::Button::Transition::None);
    return button;
}

std::string_view WideButtonSprite(ButtonStyle style) {
    return style == ButtonStyle::Main ? "btn_wide" : "btn_wide_quiet";
}

// Has to branch the same way as WideButtonSprite, or a button would switch to the other style's
// look while held.
std::string_view WideButtonPressedSprite(ButtonStyle style) {
    return style == ButtonStyle::Main ? "btn_wide_pressed" : "btn_wide_quiet_pressed";
}

engine::Button* MakeWideButton(engine::Engine& engine, engine::GameObject* parent, std::string_view name,
                               engine::Vec2 position, engine::Vec2 size, engine::Text** label,
                               ButtonStyle style) {
    engine::GameObject* o = MakeRect(engine, parent, name, {0.5f, 0.5f}, position, size);
    engine::Button* button = AddButton(*o, WideButtonSprite(style));
    // The pressed look is a separate sprite, so the transition is set to swap sprites and the
    // matching one is supplied next.
    button->SetTransition(engine::Button::Transition::SpriteSwap);
    button->SetPressedSprite(WideButtonPressedSprite(style));
    engine::GameObject* labelRect =
        MakeRect(engine, o, "Label", {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y - 20});
    constexpr engine::Color kQuietInk{0.23f, 0.15f, 0.09f, 1};
    engine::Text* text = AddText(*labelRect, 44, engine::HorizontalAlign::Center,
                                 style == ButtonStyle::Main ? engine::Color{1, 1, 1, 1} : kQuietInk);
    text->SetBold(true);
    // Callers that never change the caption may pass null for label.
    if (label) *label = text;
    return button;
}

engine::GameObject& MakeBlockingScreen(engine::Engine& engine, engine::GameObject* parent,
                                       std::string_view name, int sortingOrder, engine::Color backdrop) {
    engine::GameObject& screen = MakeCanvas(engine, name, sortingOrder, parent)->gameObject();
    // The backdrop is created before the screen is returned, so whatever the caller adds becomes a
    // later child of the same canvas.
    AddImage(*MakeStretched(engine, &screen, "Backdrop"), "", backdrop);
    return screen;
}

}  // namespace vf::ui

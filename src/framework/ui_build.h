#pragma once

#include <string>
#include <string_view>

#include "engine/fwd.h"
#include "engine/math.h"
#include "engine/ui/text_style.h"

namespace vf::ui {

// Small steps the scene builders use to lay out their interface objects.

// A canvas on a new object; sorting order as given.
engine::Canvas* MakeCanvas(engine::Engine& engine, std::string_view name, int sortingOrder,
                           engine::GameObject* parent = nullptr);
// A rectangle anchored at `anchor` of its parent (0..1 from left and bottom), its pivot (the centre
// unless given) at `position` from the anchor, of `size` design pixels.
engine::GameObject* MakeRect(engine::Engine& engine, engine::GameObject* parent, std::string_view name,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                             engine::Vec2 pivot = {0.5f, 0.5f});
// A rectangle over the whole of its parent.
// A full-screen canvas under parent whose backdrop takes every pointer, so nothing beneath can be
// pressed while it shows: the root of the game's full-screen overlays.
engine::GameObject& MakeBlockingScreen(engine::Engine& engine, engine::GameObject* parent,
                                       std::string_view name, int sortingOrder, engine::Color backdrop);
engine::GameObject* MakeStretched(engine::Engine& engine, engine::GameObject* parent, std::string_view name);

// Whether an image stops the pointers that hit it or lets them through to what lies below.
enum class Pointers : bool { Pass, Take };
// An image of `sprite` with its nine-slice border (ui_slices.h); it takes pointers unless told not to.
engine::Image* AddImage(engine::GameObject& object, std::string_view sprite,
                        engine::Color color = {1, 1, 1, 1});
engine::Image* AddImage(engine::GameObject& object, std::string_view sprite, Pointers pointers);
engine::Text* AddText(engine::GameObject& object, int fontSize,
                      engine::HorizontalAlign align = engine::HorizontalAlign::Center,
                      engine::Color color = {1, 1, 1, 1});
// The text language of the store's current language (English without a store).
engine::TextLanguage CurrentTextLanguage();
// The text of `key` in the store's current language (the key itself without a store or a row).
std::string Translate(std::string_view key);
// Sets the text of `key` in the store's current language (the key itself without a store), with
// the face of that language.
void SetTranslated(engine::Text* text, std::string_view key);
// An image that is also a button, tinted while pressed.
engine::Button* AddButton(engine::GameObject& object, std::string_view sprite);
// An image that is also a button with no look of its own (its owner swaps the pictures).
engine::Button* AddPlainButton(engine::GameObject& object, std::string_view sprite);
// A wide dialog button centred in `parent`, showing its pressed picture while pressed, with a bold
// label of 44 px inside it; gives the label through `label` when asked.
engine::Button* MakeWideButton(engine::Engine& engine, engine::GameObject* parent, std::string_view name,
                               engine::Vec2 position, engine::Vec2 size, engine::Text** label = nullptr);

}  // namespace vf::ui

#pragma once

#include <string_view>

#include "engine/math.h"
#include "engine/ui/text_style.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace vf::ui {

// Small helpers for building interface trees on the 1080 x 1920 design, y up from the anchors.

// A rectangle under `parent` anchored at `anchor` (0..1 from the parent's left and bottom), whose
// pivot is at `pos` from the anchor.
engine::RectTransform* Rect(engine::Engine& e, std::string_view name, engine::GameObject* parent,
                            engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                            engine::Vec2 pivot = {0.5f, 0.5f});
// A rectangle covering its whole parent.
engine::RectTransform* Stretch(engine::Engine& e, std::string_view name, engine::GameObject* parent);
engine::Image* AddImage(engine::RectTransform* rect, std::string_view sprite, bool takesPointers = false);
// An image with a button on it: no look of its own (the owner swaps the pictures).
engine::Button* AddPlainButton(engine::RectTransform* rect, std::string_view sprite);
// A wide dialog button with its pressed picture and a centred label; gives the label.
engine::Button* AddWideButton(engine::Engine& e, std::string_view name, engine::GameObject* parent,
                              engine::Vec2 pos, engine::Vec2 size, engine::Text** label);
engine::Text* AddText(engine::Engine& e, std::string_view name, engine::GameObject* parent, engine::Vec2 pos,
                      engine::Vec2 size, int fontSize,
                      engine::HorizontalAlign align = engine::HorizontalAlign::Center);

}  // namespace vf::ui

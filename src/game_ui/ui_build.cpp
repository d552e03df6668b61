/*
 * Builds interface objects in layers: a rectangle is made first, then an image, a button or a text
 * is added to its object. The wide button combines these steps, and its label is a child rectangle
 * of its own. Each helper creates or extends objects through the engine and hands back a pointer
 * to the component the caller is most likely to adjust.
 */
#include "game_ui/ui_build.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui_slices.h"

namespace vf::ui {

engine::RectTransform* Rect(engine::Engine& e, std::string_view name, engine::GameObject* parent,
                            engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, engine::Vec2 pivot) {
    engine::GameObject* o = e.CreateObject(std::string(name), parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the size delta is the full size: {400, 90} gives 400 by
    // 90 whatever the parent measures.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(pos);
    return rect;
}

engine::RectTransform* Stretch(engine::Engine& e, std::string_view name, engine::GameObject* parent) {
    engine::GameObject* o = e.CreateObject(std::string(name), parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->StretchToParent();
    return rect;
}

engine::Image* AddImage(engine::RectTransform* rect, std::string_view sprite, bool takesPointers) {
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(takesPointers);
    // The border comes from the sprite's name, so a sliced picture needs no extra argument from
    // the caller.
    const engine::UiSliceBorder border = SliceBorderOf(sprite);
    image->SetSliceBorder(border.left, border.right, border.top, border.bottom);
    return image;
}

engine::Button* AddPlainButton(engine::RectTransform* rect, std::string_view sprite) {
    // The image must take pointers here, since it is the area that the button is pressed on.
    AddImage(rect, sprite, true);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->SetTransition(engine::Button::Transition::None);
    return button;
}

engine::Button* AddWideButton(engine::Engine& e, std::string_view name, engine::GameObject* parent,
                              engine::Vec2 pos, engine::Vec2 size, engine::Text** label) {
    engine::RectTransform* rect = Rect(e, name, parent, {0.5f, 0.5f}, pos, size);
    AddImage(rect, "btn_wide", true);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->SetTransition(engine::Button::Transition::SpriteSwap);
    button->SetPressedSprite("btn_wide_pressed");
    // Centred and smaller by 40 and 20, the label keeps 20 free at each side and 10 above and
    // below: a 600 by 140 button gets a 560 by 120 label.
    engine::Text* text = AddText(e, "Label", &rect->gameObject(), {0, 0}, {size.x - 40, size.y - 20}, 44);
    text->SetVerticalAlign(engine::VerticalAlign::Middle);
    text->SetBold(true);
    // A caller with no use for the label may pass null.
    if (label) *label = text;
    return button;
}

engine::Text* AddText(engine::Engine& e, std::string_view name, engine::GameObject* parent, engine::Vec2 pos,
                      engine::Vec2 size, int fontSize, engine::HorizontalAlign align) {
    engine::RectTransform* rect = Rect(e, name, parent, {0.5f, 0.5f}, pos, size);
    auto* text = rect->gameObject().AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(align, engine::VerticalAlign::Middle);
    return text;
}

}  // namespace vf::ui

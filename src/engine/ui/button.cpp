/*
 * Applies the button's state to its target image. The setters store a value and then call
 * RefreshLook, which works out the whole look again from the current state.
 */
#include "engine/ui/button.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"

namespace engine {

Image* Button::targetGraphic() const {
    // A target that was set is returned as the reference gives it, without falling back to the own
    // Image.
    if (target_.IsSet()) return target_.Get();
    return gameObject().GetComponent<Image>();
}

void Button::SetTargetGraphic(Image* image) {
    target_ = image;
    RefreshLook();
}

void Button::SetTransition(Transition t) {
    if (Image* image = targetGraphic()) {
        // Clears what the old transition left behind: None touches nothing in RefreshLook, and
        // ColorTint never resets the override sprite.
        image->SetTint({});
        image->SetOverrideSprite({});
    }
    transition_ = t;
    RefreshLook();
}

void Button::SetColors(Color normal, Color pressed, Color disabled) {
    normalColor_ = normal;
    pressedColor_ = pressed;
    disabledColor_ = disabled;
    RefreshLook();
}

void Button::SetPressedSprite(std::string_view name) {
    pressedSprite_.assign(name);
    RefreshLook();
}

void Button::RefreshLook() {
    Image* image = targetGraphic();
    if (!image) return;
    const bool pressed = isPressed() && interactable();
    if (transition_ == Transition::ColorTint) {
        image->SetTint(!interactable() ? disabledColor_ : (pressed ? pressedColor_ : normalColor_));
    } else if (transition_ == Transition::SpriteSwap) {
        image->SetOverrideSprite(pressed ? std::string_view(pressedSprite_) : std::string_view());
        // A button that cannot be pressed looks so whatever its pictures.
        image->SetTint(interactable() ? Color{} : disabledColor_);
    }
}

}  // namespace engine

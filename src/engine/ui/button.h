#pragma once

#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Image;

// A pressable element: pointer down, pointer up (of each pointer that held it) and click. Its
// pressed look tints the target image or swaps its picture while it is held; a non-interactable
// button shows the disabled tint with either look.
class Button : public Selectable {
public:
    enum class Transition : uint8_t { None, ColorTint, SpriteSwap };

    UiEvent<> onClick;
    UiEvent<const PointerEvent&> onPointerDown;
    UiEvent<const PointerEvent&> onPointerUp;

    // The image the look applies to; when unset, the Image on the button's own object.
    Image* targetGraphic() const;
    void SetTargetGraphic(Image* image);
    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    void SetColors(Color normal, Color pressed, Color disabled);
    Color pressedColor() const { return pressedColor_; }
    void SetPressedSprite(std::string_view name);

protected:
    void OnPointerDown(const PointerEvent& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEvent& e) override { onPointerUp.Invoke(e); }
    void OnClick() override { onClick.Invoke(); }
    void RefreshLook() override;

private:
    Ref<Image> target_;
    Transition transition_ = Transition::ColorTint;
    Color normalColor_{1, 1, 1, 1};
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    std::string pressedSprite_;
};

}  // namespace engine

#pragma once

#include "engine/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace engine {

// Base of the elements that take pointers (buttons, toggles, input fields). A pointer that goes down
// on the element holds it until that pointer goes up; each pointer holds separately, so the element
// counts as pressed while any pointer holds it. A release over the same element is a click.
// A non-interactable element lets pointers through to what lies beneath it.
class Selectable : public Behaviour {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool isPressed() const { return holders_ > 0; }
    // A pointer that holds this element and slides onto another element that also slides over
    // hands over to it: this one is released (no click) and the other pressed, as the arrows of an
    // on-screen pad do under a thumb.
    bool slidesOver() const { return slidesOver_; }
    void SetSlidesOver(bool on) { slidesOver_ = on; }
    int pressCount() const { return holders_; }

    // Called by the pointer router.
    void HandlePointerDown(const PointerEvent& e);
    // `click`: released over this element while it can take clicks.
    void HandlePointerUp(const PointerEvent& e, bool click);

protected:
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnClick() {}
    // The look follows isPressed() and interactable().
    virtual void RefreshLook() {}
    void OnEnable() override { RefreshLook(); }
    void OnDisable() override;

private:
    int holders_ = 0;
    bool interactable_ = true;
    bool slidesOver_ = false;
};

}  // namespace engine

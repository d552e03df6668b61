#include "engine/ui/selectable.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    RefreshLook();
}

void Selectable::HandlePointerDown(const PointerEvent& e) {
    ++holders_;
    RefreshLook();
    OnPointerDown(e);
}

void Selectable::HandlePointerUp(const PointerEvent& e, bool click) {
    if (holders_ > 0) --holders_;
    RefreshLook();
    OnPointerUp(e);
    if (click && interactable_ && isActiveAndEnabled()) OnClick();
}

void Selectable::OnDisable() {
    // Pointers still down on a hidden element release nothing later (the router skips it).
    holders_ = 0;
    RefreshLook();
}

}  // namespace engine

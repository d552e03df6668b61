/*
 * Keeps a toggle's value and its checkmark object in step; SetIsOn updates both before it tells
 * onValueChanged, and stays silent when nothing changes.
 */
#include "engine/ui/toggle.h"

#include "engine/game_object.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::SetCheckmark(GameObject* mark) {
    checkmark_ = mark;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (GameObject* mark = checkmark_.Get()) mark->SetActive(isOn_);
}

}  // namespace engine

#pragma once

#include "engine/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class GameObject;

// An on/off element: a click flips it; the checkmark object is active exactly while it is on.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Tells onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    GameObject* checkmark() const { return checkmark_.Get(); }
    void SetCheckmark(GameObject* mark);

protected:
    void OnClick() override { SetIsOn(!isOn_); }

private:
    void ShowCheckmark();

    Ref<GameObject> checkmark_;
    bool isOn_ = false;
};

}  // namespace engine

/*
 * Passes typed text, compositions and editing keys to the focused field, and switches the
 * backend's text input along with the focus. Focus ends the previous edit through ClearFocus
 * before it begins the new one.
 */
#include "engine/ui/text_input.h"

#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void TextInputRouter::SetBackend(TextInputBackend* backend) {
    // The old backend is stopped before it is replaced; the new one is then brought to the current
    // state.
    if (backend_ && active_) backend_->StopTextInput();
    backend_ = backend;
    if (backend_) {
        if (active_) {
            backend_->StartTextInput();
        } else {
            backend_->StopTextInput();
        }
    }
}

void TextInputRouter::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (!backend_) return;
    if (on) {
        backend_->StartTextInput();
    } else {
        backend_->StopTextInput();
    }
}

void TextInputRouter::Focus(InputField* field) {
    if (focused() == field) return;
    ClearFocus();
    // The previous field has lost focus by now, even when the new one is refused.
    if (!field || !field->isActiveAndEnabled() || !field->interactable()) return;
    focused_ = field;
    SetActive(true);
    if (backend_) {
        if (const auto* rt = field->gameObject().GetComponent<RectTransform>())
            backend_->SetTextInputRect(rt->rect());
    }
    field->BeginEdit();
}

void TextInputRouter::ClearFocus() {
    InputField* field = focused();
    // Focus goes before EndEdit runs, so code called from there no longer finds this field
    // focused.
    focused_.Reset();
    SetActive(false);
    if (field) field->EndEdit();
}

void TextInputRouter::OnTextInput(std::string_view utf8) {
    if (InputField* field = focused()) field->InsertText(utf8);
}

void TextInputRouter::OnTextEditing(std::string_view composition) {
    if (InputField* field = focused()) field->SetComposition(composition);
}

void TextInputRouter::OnKey(TextEditKey key) {
    InputField* field = focused();
    if (!field) return;
    if (key == TextEditKey::Backspace) {
        field->DeleteLastCharacter();
    } else {
        ClearFocus();
    }
}

}  // namespace engine

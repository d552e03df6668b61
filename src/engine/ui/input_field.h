#pragma once

#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class GameObject;
class Text;

// A one-line text entry. A click gives it focus (and turns text input on); Enter, Escape, a press
// elsewhere or hiding the field ends the edit. While an IME composes, the uncommitted text shows
// after the text. The placeholder object shows while there is neither text nor composition. The
// character limit counts characters (code points); 0 means none. A text wider than the field shows
// its end on one line, the cut start marked with an ellipsis.
class InputField : public Selectable {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; tells onValueChanged when the text changes.
    void SetText(std::string_view text);
    const std::string& composition() const { return composition_; }
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    void SetTextComponent(Text* text);
    void SetPlaceholder(GameObject* placeholder);
    bool isFocused() const { return focused_; }

    // Called by the text input router.
    void BeginEdit();
    void EndEdit();
    void InsertText(std::string_view utf8);
    void SetComposition(std::string_view composition);
    void DeleteLastCharacter();

protected:
    void OnClick() override;
    void OnDisable() override;

private:
    void Show();

    std::string text_;
    std::string composition_;
    std::string shown_;
    Ref<Text> textComponent_;
    Ref<GameObject> placeholder_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace engine

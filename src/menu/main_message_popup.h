#pragma once

#include <string_view>

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/popup.h"

namespace vf {

// One message with an OK button; the OK label is the exit dialog's yes label.
class MainMessagePopup : public Popup {
public:
    static MainMessagePopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::Text* m_Text = nullptr;
    engine::Text* m_YesText = nullptr;

    void Init(engine::Camera* uiCamera) override;
    // Shows `text` as it is (already translated, or a fixed text); a dialog already shown keeps
    // its place and takes the new text.
    void Open(std::string_view text);
    using Popup::Open;

private:
    static inline engine::Ref<MainMessagePopup> s_instance;
};

}  // namespace vf

#pragma once

#include <string>
#include <vector>

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/popup.h"

namespace vf {

// The credits: a title and one translated text per line, translated once when the menu scene
// starts (a later language change shows in them on the next visit to the menu).
class MainCreditPopup : public Popup {
public:
    static constexpr const char* valCreditKeyPrefix = "MainCreditPopup_CreditText_";

    static MainCreditPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::Text* m_TitleText = nullptr;
    std::vector<engine::Text*> m_CreditText;  // in display order; its length is the number of lines

    void Init(engine::Camera* uiCamera) override;
    void OnCloseButtonClick() { Close(); }
    void UpdateTranslation();

    // The key of credit line i.
    static std::string CreditKey(int i) { return valCreditKeyPrefix + std::to_string(i); }

private:
    static inline engine::Ref<MainCreditPopup> s_instance;
};

}  // namespace vf

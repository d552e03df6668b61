/*
 * Translates the credits once in Init, pairing line i with the key ending in i, so m_CreditText
 * must be filled before Init runs.
 */
#include "menu/main_credit_popup.h"

#include "framework/ui_build.h"

namespace vf {

void MainCreditPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
    UpdateTranslation();
}

void MainCreditPopup::UpdateTranslation() {
    ui::SetTranslated(m_TitleText, "MainCreditPopup_TitleText");
    for (size_t i = 0; i < m_CreditText.size(); ++i)
        ui::SetTranslated(m_CreditText[i], CreditKey(static_cast<int>(i)));
}

}  // namespace vf

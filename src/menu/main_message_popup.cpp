/*
 * Fills the message dialog's two texts just before the base popup opens it, and makes the dialog
 * reachable through instance() once Init has run.
 */
#include "menu/main_message_popup.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"

namespace vf {

void MainMessagePopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void MainMessagePopup::Open(std::string_view text) {
    if (m_Text) {
        m_Text->SetText(text);
        m_Text->SetLanguage(ui::CurrentTextLanguage());
    }
    ui::SetTranslated(m_YesText, "MainExitPopup_YesText");
    Popup::Open();
}

}  // namespace vf

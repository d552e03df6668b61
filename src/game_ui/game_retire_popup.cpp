#include "game_ui/game_retire_popup.h"

#include "engine/game_object.h"
#include "framework/ui_build.h"
#include "game/game_manager.h"

namespace vf {

void GameRetirePopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void GameRetirePopup::OnYesButtonClick() {
    CloseAs(CloseTypeEnum::YesButton);
}

void GameRetirePopup::OnNoButtonClick() {
    CloseAs(CloseTypeEnum::NoButton);
}

// The first answer while the dialog is fully open decides; later ones (a second finger, the back
// key, a press while it closes) change nothing.
void GameRetirePopup::CloseAs(CloseTypeEnum type) {
    if (!TakeAnswer()) return;
    m_CloseType = type;
    Close();
}

void GameRetirePopup::CloseByESC() {
    OnNoButtonClick();
}

void GameRetirePopup::OnCloseEnd() {
    Popup::OnCloseEnd();
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    if (m_CloseType == CloseTypeEnum::NoButton)
        gm->RetirePopupNoButtonClickAndClose();
    else
        gm->OpenScorePopup();
}

void GameRetirePopup::UpdateLanguage() {
    ui::SetTranslated(m_ExplainText, valExplainTextKey);
    ui::SetTranslated(m_YesText, valYesTextKey);
    ui::SetTranslated(m_NoText, valNoTextKey);
}

}  // namespace vf

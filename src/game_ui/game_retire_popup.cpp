#include "game_ui/game_retire_popup.h"

#include "data/replay.h"
#include "engine/game_object.h"
#include "framework/ui_build.h"
#include "game/game_manager.h"

namespace vf {

void GameRetirePopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void GameRetirePopup::OnYesButtonClick() {
    if (CloseAs(CloseTypeEnum::YesButton)) NoteAnswer(ReplayAnswer::RetireYes);
}

void GameRetirePopup::OnNoButtonClick() {
    if (CloseAs(CloseTypeEnum::NoButton)) NoteAnswer(ReplayAnswer::RetireNo);
}

// A replay hears of the presses; the back key it replays as a key.
void GameRetirePopup::NoteAnswer(ReplayAnswer answer) {
    if (GameManager* gm = GameManager::instance()) gm->NoteAnswer(answer);
}

// The first answer while the dialog is fully open decides; later ones (a second finger, the back
// key, a press while it closes) change nothing.
bool GameRetirePopup::CloseAs(CloseTypeEnum type) {
    if (!TakeAnswer()) return false;
    m_CloseType = type;
    Close();
    return true;
}

void GameRetirePopup::CloseByESC() {
    CloseAs(CloseTypeEnum::NoButton);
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

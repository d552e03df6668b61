/*
 * Opens with the message that fits a finished save or load, translates its texts at each opening,
 * and closes on OK once the answer has been taken.
 */
#include "menu/main_cloud_done_popup.h"

#include "engine/game_object.h"
#include "framework/ui_build.h"
#include "menu/dialog_taps.h"

namespace vf {

void MainCloudDonePopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void MainCloudDonePopup::Open(CloudStateEnum state, bool isFailed) {
    Popup::Open();
    // The same dialog serves one result after another, so the message left from the previous
    // opening has to go before the new one is shown.
    for (engine::GameObject* message : {m_SaveText, m_SaveFailText, m_LoadText, m_LoadFailText}) {
        if (message) message->SetActive(false);
    }
    // Load with isFailed true picks m_LoadFailText, and Save with isFailed false picks m_SaveText.
    engine::GameObject* shown = state == CloudStateEnum::Load ? (isFailed ? m_LoadFailText : m_LoadText)
                                                              : (isFailed ? m_SaveFailText : m_SaveText);
    if (shown) shown->SetActive(true);
    m_State = state;
    UpdateTranslation();
}

void MainCloudDonePopup::OnOkButtonClick() {
    if (AnswersTaps(*this) && TakeAnswer()) Close();
}

void MainCloudDonePopup::UpdateTranslation() {
    ui::SetTranslated(m_LoadDoneText, "MainCloudDonePopup_LoadDoneText");
    ui::SetTranslated(m_SaveDoneText, "MainCloudDonePopup_SaveDoneText");
    ui::SetTranslated(m_LoadFailedText, "MainCloudDonePopup_LoadFailedText");
    ui::SetTranslated(m_SaveFailedText, "MainCloudDonePopup_SaveFailedText");
    ui::SetTranslated(m_YesText, "MainCloudDonePopup_YesText");
}

}  // namespace vf

/*
 * Asks one question in two variants and remembers in m_State which one it was, so that Yes can
 * call the matching method of the settings dialog. Either answer must first get past AnswersTaps
 * and TakeAnswer.
 */
#include "menu/main_cloud_confirm_popup.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"
#include "menu/dialog_taps.h"
#include "menu/main_setting_popup.h"

namespace vf {

void MainCloudConfirmPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void MainCloudConfirmPopup::Open(CloudStateEnum state, std::string_view metaText) {
    Popup::Open();
    const bool load = state == CloudStateEnum::Load;
    if (m_SaveText) m_SaveText->SetActive(!load);
    if (m_LoadText) m_LoadText->SetActive(load);
    // For a save the old meta text can stay, since it is hidden along with m_LoadText, its parent.
    if (load && m_LoadMetaText) m_LoadMetaText->SetText(metaText);
    m_State = state;
    UpdateTranslation();
}

void MainCloudConfirmPopup::OnYesButtonClick() {
    if (!AnswersTaps(*this) || !TakeAnswer()) return;
    if (MainSettingPopup* settings = MainSettingPopup::instance()) {
        if (m_State == CloudStateEnum::Load)
            settings->KeepCloudLoad();
        else
            settings->KeepCloudSave();
    }
    // The dialog closes even when there is no settings dialog to receive the choice.
    Close();
}

void MainCloudConfirmPopup::OnNoButtonClick() {
    if (AnswersTaps(*this) && TakeAnswer()) Close();
}

void MainCloudConfirmPopup::UpdateTranslation() {
    ui::SetTranslated(m_LoadExplainText, "MainCloudConfirmPopup_LoadExplainText");
    ui::SetTranslated(m_SaveExplainText, "MainCloudConfirmPopup_SaveExplainText");
    ui::SetTranslated(m_YesText, "MainCloudConfirmPopup_YesText");
    ui::SetTranslated(m_NoText, "MainCloudConfirmPopup_NoText");
}

}  // namespace vf

/*
 * Runs the settings dialog: taps change stored settings through DataManager, open other dialogs,
 * or start a cloud save or load. Cloud work is a round trip in which a request opens the doing
 * dialog and one of the four platform events later closes it. A save is confirmed before its
 * request goes out, while a load is confirmed after its data has arrived. The loaded text
 * therefore waits in m_CloudLoadedData between OnSucessCloudLoad and KeepCloudLoad. Init has to
 * run before any request, as it installs the event handlers.
 */
#include "menu/main_setting_popup.h"

#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "menu/dialog_taps.h"
#include "menu/main_base_ui.h"
#include "menu/main_cloud_confirm_popup.h"
#include "menu/main_cloud_doing_popup.h"
#include "menu/main_cloud_done_popup.h"
#include "menu/main_coupon_popup.h"
#include "menu/main_credit_popup.h"
#include "services/platform_service_manager.h"

namespace vf {

void MainSettingPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
    ConnectCloudEvents();
}

// The events outlive the menu scene in the persistent manager; a result that arrives once this
// dialog is gone (a run started meanwhile) finds it absent and is dropped.
void MainSettingPopup::ConnectCloudEvents() {
    PlatformServiceManager* platform = PlatformServiceManager::instance();
    // Without the manager at this moment nothing is connected, and no other method here connects
    // the events later.
    if (!platform) return;
    engine::Ref<MainSettingPopup> self(this);
    // Assigned rather than added: the dialog initialised last receives the results.
    platform->sucessCloudSaveEvent = [self] {
        if (self) self->OnSucessCloudSave();
    };
    platform->sucessCloudLoadEvent = [self](const std::string& data, const std::string& meta) {
        if (self) self->OnSucessCloudLoad(data, meta);
    };
    platform->failCloudSaveEvent = [self] {
        if (self) self->OnFailCloudSave();
    };
    platform->failCloudLoadEvent = [self] {
        if (self) self->OnFailCloudLoad();
    };
}

void MainSettingPopup::Open() {
    if (const DataManager* data = DataManager::instance()) {
        // Set without notifying, since showing the stored values must not run the switch handlers,
        // which would store them again and play the click.
        if (m_BGMToggle) m_BGMToggle->SetIsOnWithoutNotify(data->settingBGM());
        if (m_SEToggle) m_SEToggle->SetIsOnWithoutNotify(data->settingSE());
        // The button can be pressed only while the stored flag is false; once the replay is asked
        // for, it stays disabled until the flag is cleared.
        if (m_TutorialButton) m_TutorialButton->SetInteractable(!data->settingTutorial());
    }
    Popup::Open();
    UpdateTranslation();
}

// The switch has already flipped when this runs, so a tap that is not answered has to be undone.
// It goes back to the stored value or, without data, to the opposite of what it shows: just
// switched on means isOn() is true, so it is set to false.
void MainSettingPopup::OnBGMToggle(engine::Toggle& toggle) {
    DataManager* data = DataManager::instance();
    if (!data || !AnswersTaps(*this)) {
        toggle.SetIsOnWithoutNotify(data ? data->settingBGM() : !toggle.isOn());
        return;
    }
    data->settingBGM(toggle.isOn());
    ui::PlaySound(m_SoundSource, ui::kClickSound);
}

void MainSettingPopup::OnSEToggle(engine::Toggle& toggle) {
    DataManager* data = DataManager::instance();
    if (!data || !AnswersTaps(*this)) {
        // Without notification, or the undo would call this handler again.
        toggle.SetIsOnWithoutNotify(data ? data->settingSE() : !toggle.isOn());
        return;
    }
    // Stored before the sound is played, so that the click already follows the new setting.
    data->settingSE(toggle.isOn());
    ui::PlaySound(m_SoundSource, ui::kClickSound);  // heard only when switched on
}

void MainSettingPopup::OnTutorialButtonClick() {
    DataManager* data = DataManager::instance();
    if (!data || !AnswersTaps(*this)) return;
    data->settingTutorial(true);
    if (m_TutorialButton) m_TutorialButton->SetInteractable(!data->settingTutorial());
}

void MainSettingPopup::OnLanguageButtonClick() {
    DataManager* data = DataManager::instance();
    if (!data || !AnswersTaps(*this)) return;
    // The language has to change before the texts are refreshed, or they would be filled in the
    // old one. The home screen is refreshed separately because UpdateTranslation covers this
    // dialog's own texts only.
    data->ChangeLanguage();
    UpdateTranslation();
    if (MainBaseUI* home = MainBaseUI::instance()) home->UpdateLanguage();
}

void MainSettingPopup::OnCreditButtonClick() {
    if (!AnswersTaps(*this)) return;
    if (MainCreditPopup* credits = MainCreditPopup::instance()) credits->Open();
}

void MainSettingPopup::OnCouponButtonClick() {
    if (!AnswersTaps(*this)) return;
    if (MainCouponPopup* coupon = MainCouponPopup::instance()) coupon->Open();
}

// Sends nothing yet: the request goes out in KeepCloudSave. The second argument is empty because
// only a load has meta text from the cloud to show.
void MainSettingPopup::OnCloudSaveButtonClick() {
    if (!AnswersTaps(*this)) return;
    if (MainCloudConfirmPopup* confirm = MainCloudConfirmPopup::instance())
        confirm->Open(MainCloudConfirmPopup::CloudStateEnum::Save, "");
}

void MainSettingPopup::OnCloudLoadButtonClick() {
    if (!AnswersTaps(*this)) return;
    PlatformServiceManager* platform = PlatformServiceManager::instance();
    if (!platform || !platform->CloudLoad()) return;  // signed out: sign-in starts instead
    // Opened only for an accepted request, because closing it is left to the handlers of the
    // result.
    if (MainCloudDoingPopup* doing = MainCloudDoingPopup::instance()) doing->Open();
}

void MainSettingPopup::OnCloseButtonClick() {
    if (AnswersTaps(*this) && TakeAnswer()) Close();
}

void MainSettingPopup::KeepCloudSave() {
    PlatformServiceManager* platform = PlatformServiceManager::instance();
    const DataManager* data = DataManager::instance();
    // Tested from left to right, so the save data is gathered only when both managers exist. A
    // refused request ends here without any dialog.
    if (!platform || !data || !platform->CloudSave(data->GetCloudSaveData())) return;
    if (MainCloudDoingPopup* doing = MainCloudDoingPopup::instance()) doing->Open();
}

// A cloud copy that is not a readable record leaves the record on the device as it is; the player
// is told the load failed, since a load that worked shows nothing.
void MainSettingPopup::KeepCloudLoad() {
    DataManager* data = DataManager::instance();
    if (!data || data->CloudLoadData(m_CloudLoadedData)) return;
    // The second argument marks a failure: true here and in both fail handlers, false after a
    // successful save.
    if (MainCloudDonePopup* done = MainCloudDonePopup::instance())
        done->Open(MainCloudDonePopup::CloudStateEnum::Load, true);
}

void MainSettingPopup::OnSucessCloudSave() {
    if (MainCloudDonePopup* done = MainCloudDonePopup::instance())
        done->Open(MainCloudDonePopup::CloudStateEnum::Save, false);
    if (MainCloudDoingPopup* doing = MainCloudDoingPopup::instance()) doing->Close();
}

void MainSettingPopup::OnFailCloudSave() {
    if (MainCloudDonePopup* done = MainCloudDonePopup::instance())
        done->Open(MainCloudDonePopup::CloudStateEnum::Save, true);
    if (MainCloudDoingPopup* doing = MainCloudDoingPopup::instance()) doing->Close();
}

void MainSettingPopup::OnSucessCloudLoad(const std::string& data, const std::string& meta) {
    // Copied because the player answers the confirmation long after this call, when the referenced
    // text may be gone. A later load replaces it, and the record on the device stays untouched
    // until KeepCloudLoad.
    m_CloudLoadedData = data;
    if (MainCloudDoingPopup* doing = MainCloudDoingPopup::instance()) doing->Close();
    if (MainCloudConfirmPopup* confirm = MainCloudConfirmPopup::instance())
        confirm->Open(MainCloudConfirmPopup::CloudStateEnum::Load, meta);
}

// Keeps m_CloudLoadedData as it was and opens no confirmation, so a failed load offers nothing to
// apply.
void MainSettingPopup::OnFailCloudLoad() {
    if (MainCloudDoingPopup* doing = MainCloudDoingPopup::instance()) doing->Close();
    if (MainCloudDonePopup* done = MainCloudDonePopup::instance())
        done->Open(MainCloudDonePopup::CloudStateEnum::Load, true);
}

void MainSettingPopup::UpdateTranslation() {
    ui::SetTranslated(m_TitleText, "MainSettingPopup_TitleText");
    ui::SetTranslated(m_BGMToggleText, "MainSettingPopup_BGMToggleText");
    ui::SetTranslated(m_SEToggleText, "MainSettingPopup_SEToggleText");
    ui::SetTranslated(m_CloudSaveText, "MainSettingPopup_CloudSaveText");
    ui::SetTranslated(m_CloudLoadText, "MainSettingPopup_CloudLoadText");
    ui::SetTranslated(m_CreditText, "MainSettingPopup_CreditText");
    ui::SetTranslated(m_TutorialReText, "MainSettingPopup_TutorialReText");
    ui::SetTranslated(m_LanguageText, "MainSettingPopup_LanguageText");
    ui::SetTranslated(m_CouponText, "MainSettingPopup_CouponText");
}

}  // namespace vf

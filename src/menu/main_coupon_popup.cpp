/*
 * Redeems the typed code in one coroutine: cover the screen, send the request, wait, uncover, then
 * act on the parsed reply. When the service is not set up, a ready-made failed request takes the
 * same path, so the coroutine needs no separate branch for it.
 */
#include "menu/main_coupon_popup.h"

#include <vector>

#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/ui/input_field.h"
#include "framework/ui_build.h"
#include "menu/coupon_reply.h"
#include "menu/dialog_taps.h"
#include "menu/main_cloud_doing_popup.h"
#include "menu/main_message_popup.h"
#include "menu/main_shop_gold_popup.h"
#include "platform/http_client.h"

namespace vf {

void MainCouponPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void MainCouponPopup::Open() {
    Popup::Open();
    UpdateTranslation();
}

void MainCouponPopup::OnYesButtonClick() {
    // TakeAnswer is left to the No button, because this dialog stays open after a redemption and
    // Yes has to work again for another code.
    if (AnswersTaps(*this)) StartTask(CouponCoroutine());
}

void MainCouponPopup::OnNoButtonClick() {
    if (AnswersTaps(*this) && TakeAnswer()) Close();
}

void MainCouponPopup::UpdateTranslation() {
    ui::SetTranslated(m_PlaceholderText, "MainCouponPopup_PlaceholderText");
    ui::SetTranslated(m_YesText, "MainCouponPopup_YesText");
    ui::SetTranslated(m_NoText, "MainCouponPopup_NoText");
}

std::unique_ptr<platform::IHttpRequest> MainCouponPopup::StartRequest() const {
    const DataManager* data = DataManager::instance();
    if (!m_Http || m_BaseUrl.empty() || !data) return platform::FailedHttpRequest("coupons are off");
    // A missing input field sends an empty code instead of stopping the request.
    const std::string code = m_InputField ? m_InputField->text() : std::string();
    const std::vector<platform::HttpQueryParam> query = {
        {"key", valAPIKey}, {"coupon", code}, {"id", data->GetUserID()}};
    return m_Http->Get(m_BaseUrl + valCouponPath, query);
}

// The request lives in this task: closing the dialog ends the task, which drops the request and
// with it the reply.
engine::Task MainCouponPopup::CouponCoroutine() {
    if (MainCloudDoingPopup* doing = MainCloudDoingPopup::instance()) doing->Open();
    const std::unique_ptr<platform::IHttpRequest> request = StartRequest();
    // The lambda refers to the request by reference, which holds because both live in the
    // coroutine's frame during the wait.
    co_await engine::Until([&request] { return request->done(); });
    // The cover is topmost while shown, so it has to go before an outcome dialog opens. It is
    // looked up again because it may have disappeared during the wait.
    if (MainCloudDoingPopup* doing = MainCloudDoingPopup::instance()) doing->Close();
    Show(ReadCouponReply(request->reply()));
}

void MainCouponPopup::Show(const CouponOutcome& outcome) {
    switch (outcome.kind) {
        case CouponOutcome::Kind::Failed:
            if (MainMessagePopup* message = MainMessagePopup::instance())
                message->Open(ui::Translate("MainCouponPopup_FailText"));
            break;
        case CouponOutcome::Kind::Refused:
            if (MainMessagePopup* message = MainMessagePopup::instance()) message->Open(outcome.message);
            break;
        case CouponOutcome::Kind::Granted:
            // A grant with no gold in it ends here, with nothing added and no dialog.
            if (outcome.gold <= 0) break;
            if (DataManager* data = DataManager::instance()) data->AddGold(outcome.gold);
            if (MainShopGoldPopup* gold = MainShopGoldPopup::instance()) gold->Open(outcome.gold);
            break;
    }
}

}  // namespace vf

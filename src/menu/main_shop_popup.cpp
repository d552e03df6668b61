/*
 * Offers free gold for a rewarded video and shows a countdown while the offer is unavailable.
 * Update compares DataManager's answer with the face on show and switches when they differ. A tap
 * goes from OnVideoAdButtonClick through the ad manager to OnVideoAdEnd, which adds the gold and
 * opens the gold dialog.
 */
#include "menu/main_shop_popup.h"

#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"
#include "menu/dialog_taps.h"
#include "menu/main_shop_gold_popup.h"
#include "services/video_ad_manager.h"

namespace vf {

void MainShopPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
    isFreeGoldEnable(false);  // the first step after opening chooses the face
}

void MainShopPopup::Open() {
    Popup::Open();
    UpdateTranslation();
    Update();  // the right face from the first frame on
}

bool MainShopPopup::isFreeGoldEnable() const {
    return m_FreeGoldOn && m_FreeGoldOn->activeSelf();
}

// Switches the whole face at once: offer, button and countdown have to change together, because
// the getter looks at the offer object alone.
void MainShopPopup::isFreeGoldEnable(bool value) {
    if (m_FreeGoldOn) m_FreeGoldOn->SetActive(value);
    if (m_FreeGoldButton) m_FreeGoldButton->SetInteractable(value);
    if (m_FreeGoldTimer) m_FreeGoldTimer->gameObject().SetActive(!value);
}

void MainShopPopup::Update() {
    const DataManager* data = DataManager::instance();
    if (!data) return;
    const bool available = data->isFreeGold();
    const bool shown = isFreeGoldEnable();
    if (shown && !available) {
        isFreeGoldEnable(false);
        // Written in the same step as the switch, so the countdown does not appear with an
        // outdated time.
        WriteCountdown();
    } else if (!shown && available) {
        isFreeGoldEnable(true);
    } else if (!shown) {
        WriteCountdown();
    }
}

std::string MainShopPopup::CountdownText(float seconds) {
    // For example, 125.9 becomes 125 and gives "2:5".
    const int t = static_cast<int>(seconds);  // toward zero
    return std::to_string(t / 60) + ":" + std::to_string(t % 60);
}

void MainShopPopup::WriteCountdown() {
    const DataManager* data = DataManager::instance();
    if (!data || !m_FreeGoldTimer) return;
    const int seconds = static_cast<int>(data->freeGoldTimer());
    // Compared in whole seconds, so the text is not rebuilt on each frame. The initial -1 matches
    // no remaining time of zero or more, so the first one is written.
    if (seconds == m_ShownSeconds) return;
    m_ShownSeconds = seconds;
    m_FreeGoldTimer->SetText(CountdownText(data->freeGoldTimer()));
}

void MainShopPopup::OnVideoAdButtonClick() {
    VideoAdManager* ads = VideoAdManager::instance();
    if (!ads || m_IsWaitingVideo || !AnswersTaps(*this) || !isFreeGoldEnable()) return;
    // Set before the request, because the end may come inside the call; set afterwards, it would
    // stay true and block later taps.
    m_IsWaitingVideo = true;
    // With ads switched off the end comes before the call returns. A shop gone with its scene by
    // the time the video ends is not called.
    const engine::Ref<MainShopPopup> self(this);
    auto end = [self](VideoAdResult result) {
        if (MainShopPopup* shop = self.Get()) shop->OnVideoAdEnd(result);
    };
    if (!ads->OpenRewardedVideoAd(end, "") && m_IsWaitingVideo) {
        m_IsWaitingVideo = false;  // no video ready: the button stays as it is
    }
}

void MainShopPopup::OnVideoAdEnd(VideoAdResult result) {
    // Cleared for a failure too, so that the player can ask again.
    m_IsWaitingVideo = false;
    if (result == VideoAdResult::Failed) return;
    if (DataManager* data = DataManager::instance()) data->AddFreeGold(valFreeGoldCount);
    if (MainShopGoldPopup* gold = MainShopGoldPopup::instance()) gold->Open(valFreeGoldCount);
}

void MainShopPopup::OnOfferwallReward(int count) {
    if (DataManager* data = DataManager::instance()) data->AddGold(count);
    if (MainShopGoldPopup* gold = MainShopGoldPopup::instance()) gold->Open(count);
}

void MainShopPopup::OnCloseButtonClick() {
    if (AnswersTaps(*this)) Close();
}

void MainShopPopup::UpdateTranslation() {
    ui::SetTranslated(m_TitleText, "MainShopPopup_TitleText");
    ui::SetTranslated(m_VideoAdsText, "MainShopPopup_NimboadsText");
}

}  // namespace vf

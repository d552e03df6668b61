#include "game_ui/game_retry_popup.h"

#include "data/replay.h"
#include "engine/clock.h"
#include "engine/ui/image.h"
#include "framework/ui_build.h"
#include "game/game_manager.h"

namespace vf {

void GameRetryPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void GameRetryPopup::Open() {
    if (gameObject().activeSelf()) return;
    Popup::Open();
    timer = valTime;
    lastedTime = time().realtimeSinceStartup;
    isRetry = false;
    m_IsClosePending = false;
    if (m_TimeBar) m_TimeBar->SetFillAmount(1);
}

void GameRetryPopup::UpdateLanguage() {
    ui::SetTranslated(m_ExplainText, valExplainTextKey);
    ui::SetTranslated(m_ButtonText, valButtonTextKey);
    ui::SetTranslated(m_CloseText, valCloseTextKey);
}

void GameRetryPopup::OnRetryButtonClick() {
    if (!TakeAnswer()) return;
    isRetry = true;  // frozen first: the continue may be granted inside the call
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    gm->NoteAnswer(ReplayAnswer::OfferRetry);
    gm->RetryButtonClick();
}

void GameRetryPopup::OnCloseButtonClick() {
    if (!TakeAnswer()) return;
    if (GameManager* gm = GameManager::instance()) gm->NoteAnswer(ReplayAnswer::OfferDecline);
    EndWithResults();
}

// The back key a replay replays as a key, so it is not noted as a press.
void GameRetryPopup::CloseByESC() {
    if (TakeAnswer()) EndWithResults();
}

void GameRetryPopup::OnTimeOver() {
    if (TakeAnswerWhileOpening()) EndWithResults();
}

void GameRetryPopup::EndWithResults() {
    if (GameManager* gm = GameManager::instance()) gm->OpenScorePopup();
    m_IsClosePending = true;
    Close();
}

// Counts real time, so it runs while the run is paused; a long frame counts in full.
void GameRetryPopup::Update() {
    if (m_IsClosePending) {
        // Declined or timed out before the opening animation ended: close as soon as it has.
        if (!isOpening() && !isClosing()) Close();
        m_IsClosePending = isOpening();
        return;
    }
    if (isRetry || isAnswered() || timer <= 0) return;
    const double now = time().realtimeSinceStartup;
    timer -= static_cast<float>(now - lastedTime);
    lastedTime = now;
    if (m_TimeBar) m_TimeBar->SetFillAmount(timer * (1 / valTime));
    if (timer <= 0) OnTimeOver();
}

}  // namespace vf

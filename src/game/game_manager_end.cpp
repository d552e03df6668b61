// The end of a run: pause, retire, the continue offer and the results.
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "framework/popup_manager.h"
#include "framework/scene_changer.h"
#include "framework/scene_names.h"
#include "game/game_manager.h"
#include "game/game_player.h"
#include "game/game_scene.h"
#include "game_ui/game_resume_timer.h"
#include "game_ui/game_retire_popup.h"
#include "game_ui/game_retry_popup.h"
#include "game_ui/game_score_popup.h"
#include "services/analytics_manager.h"
#include "services/video_ad_manager.h"

namespace vf {
namespace {

void StopResumeCountdown() {
    if (GameResumeTimer* countdown = GameResumeTimer::instance()) countdown->OnCloseEnd();
}

// Through the scene changer's transition; straight to the scene where there is no changer.
void ChangeScene(engine::Engine& engine, const char* scene) {
    if (SceneChanger* changer = SceneChanger::instance()) {
        changer->SceneChange(scene);
        return;
    }
    if (engine.scenes().IsRegistered(scene))
        engine.scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
}

}  // namespace

bool GameManager::AnyPopupOpen() const {
    const PopupManager* popups = PopupManager::instance();
    return popups && (popups->isAnyPopupOpened() || popups->EscapeTakenThisFrame());
}

void GameManager::OpenRetirePopup() {
    if (m_IsEnded) return;
    StopResumeCountdown();
    PauseGame();
    if (GameRetirePopup* retire = GameRetirePopup::instance()) retire->Open();
}

void GameManager::OnFocusLost() {
    const GameResumeTimer* countdown = GameResumeTimer::instance();
    const bool countingDown = countdown && countdown->gameObject().activeSelf();
    if (!m_IsStopped || countingDown) OpenRetirePopup();
}

void GameManager::RetirePopupYesButtonClickAndClose() {
    OpenScorePopup();
}

void GameManager::RetirePopupNoButtonClickAndClose() {
    if (GameResumeTimer* countdown = GameResumeTimer::instance())
        countdown->Open();
    else
        ResumeGame();
}

void GameManager::OpenRetryPopup() {
    if (m_IsEnded) return;
    StopResumeCountdown();
    const VideoAdManager* ads = VideoAdManager::instance();
    GameRetryPopup* offer = GameRetryPopup::instance();
    if (!isRetryed && m_Meter >= valMinRetryMeter && ads && ads->GetAdEnable() && offer) {
        PauseGame();
        offer->Open();
    } else {
        OpenScorePopup();
    }
    isRetryed = true;
}

void GameManager::RetryButtonClick() {
    VideoAdManager* ads = VideoAdManager::instance();
    engine::Ref<GameManager> self(this);
    const bool started = ads && ads->OpenRewardedVideoAd(
                                    [self](VideoAdResult result) {
                                        if (GameManager* gm = self.Get()) gm->OnRetryAdEnd(result);
                                    },
                                    "");
    if (!started) OpenScorePopup();
}

void GameManager::RetryPopupTimeover() {
    OpenScorePopup();
}

void GameManager::OnRetryAdEnd(VideoAdResult result) {
    if (IsVideoWatched(result))
        RetryPopupRetry();
    else
        OpenScorePopup();
}

void GameManager::RetryPopupRetry() {
    if (m_IsEnded) return;  // a video granted after the results opened cannot revive the run
    m_IsControlEnable = true;
    m_Timer = valRetryTime;
    if (m_Player) m_Player->Damaged(valPlayerDamagedJumpPower, valPlayerDamagedGodTime);
    if (GameRetryPopup* offer = GameRetryPopup::instance()) offer->Close();
    if (GameResumeTimer* countdown = GameResumeTimer::instance())
        countdown->Open();
    else
        ResumeGame();
}

// A run ends once: whatever asks again (a late video result, a second dialog answer) finds the
// results open and the gold banked.
void GameManager::OpenScorePopup() {
    if (m_IsEnded) return;
    m_IsEnded = true;
    PauseGame();
    if (GameScorePopup* results = GameScorePopup::instance()) results->Open(m_Meter, m_Gold);
    if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
        analytics->CustomEvent("GameEnd", {{"meter", static_cast<double>(m_Meter)},
                                           {"gold", static_cast<std::int64_t>(m_Gold)}});
    }
}

void GameManager::ScorePopupRetryButtonClick() {
    ChangeScene(engine(), kGameSceneName);
}

void GameManager::ScorePopupBackButtonClick() {
    ChangeScene(engine(), kMainSceneName);
}

}  // namespace vf

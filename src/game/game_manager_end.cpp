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
#include "game/run_tape.h"
#include "game_ui/game_base_ui.h"
#include "game_ui/game_resume_timer.h"
#include "game_ui/game_retire_popup.h"
#include "game_ui/game_retry_popup.h"
#include "game_ui/game_score_popup.h"
#include "services/analytics_manager.h"
#include "services/video_ad_manager.h"

namespace vf {
namespace {

// Both dialog openers call this before PauseGame, so a countdown left over from an earlier pause
// is closed before the new dialog comes up. Without a countdown in the scene it does nothing.
void StopResumeCountdown() {
    if (GameResumeTimer* countdown = GameResumeTimer::instance()) countdown->OnCloseEnd();
}

// Through the scene changer's transition; straight to the scene where there is no changer.
void ChangeScene(engine::Engine& engine, const char* scene) {
    if (SceneChanger* changer = SceneChanger::instance()) {
        changer->SceneChange(scene);
        return;
    }
    // A name that is not registered is passed over, and the current scene stays loaded.
    if (engine.scenes().IsRegistered(scene))
        engine.scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
}

}  // namespace

// Also true in a frame whose Escape press was already taken, even if no popup is open by then, so
// one press is not answered twice. Without a popup manager the answer is false.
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
    // The answer is handed on before the state is checked, so a focus loss that opens nothing is
    // noted too; ApplyAnswer repeats the check when it is played back.
    if (isReplay()) return;  // a replay's run is not the player's to pause
    NoteAnswer(ReplayAnswer::FocusLost);
    const GameResumeTimer* countdown = GameResumeTimer::instance();
    // A countdown can be showing while m_IsStopped is still set, so it is tested on its own. A run
    // already stopped behind a dialog, with no countdown active, is left as it is.
    const bool countingDown = countdown && countdown->gameObject().activeSelf();
    if (!m_IsStopped || countingDown) OpenRetirePopup();
}

// Retiring goes straight to the results, without the continue offer.
void GameManager::RetirePopupYesButtonClickAndClose() {
    OpenScorePopup();
}

// With a countdown in the scene this only opens it and does not resume the run itself; ResumeGame
// is called directly where there is none.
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
    const bool videoReady = ads && ads->GetAdEnable();
    // The tests run left to right, so the tape is asked only for a first offer, at 150 meters or
    // more, with the dialog present: a run of 149.9 goes to the results and ContinueOffer is not
    // called. With a tape its answer decides, given whether a video is ready; without one the
    // video alone decides.
    const bool offered = !isRetryed && m_Meter >= valMinRetryMeter && offer &&
                         (m_Tape ? m_Tape->ContinueOffer(videoReady) : videoReady);
    if (offered) {
        PauseGame();
        offer->Open();
    } else {
        OpenScorePopup();
    }
    // One offer per run: after a continue, the next call finds this set and opens the results.
    isRetryed = true;
}

void GameManager::RetryButtonClick() {
    if (isReplay()) return;  // the recorded video's outcome follows as an answer
    VideoAdManager* ads = VideoAdManager::instance();
    // The video may end after this manager is gone, for instance after a scene change, so the
    // callback holds a Ref and looks it up instead of capturing a bare pointer.
    engine::Ref<GameManager> self(this);
    const bool started = ads && ads->OpenRewardedVideoAd(
                                    [self](VideoAdResult result) {
                                        if (GameManager* gm = self.Get()) gm->OnRetryAdEnd(result);
                                    },
                                    "");
    // No video began, so the failure is noted and the results are opened here instead of in the
    // callback.
    if (!started) {
        NoteAnswer(ReplayAnswer::VideoFailed);
        OpenScorePopup();
    }
}

void GameManager::RetryPopupTimeover() {
    OpenScorePopup();
}

void GameManager::OnRetryAdEnd(VideoAdResult result) {
    // Noted first, because OpenScorePopup ends the tape's run and the outcome has to reach the
    // tape before that.
    NoteAnswer(IsVideoWatched(result) ? ReplayAnswer::VideoWatched : ReplayAnswer::VideoFailed);
    if (IsVideoWatched(result))
        RetryPopupRetry();
    else
        OpenScorePopup();
}

void GameManager::RetryPopupRetry() {
    if (m_IsEnded) return;  // a video granted after the results opened cannot revive the run
    m_IsControlEnable = true;
    // The time is replaced, not added to: whatever was left, the run goes on with 15 seconds.
    m_Timer = valRetryTime;
    // Takes the character off any rope, throws it upward at speed 3 and makes it invulnerable for
    // 0.8 seconds.
    if (m_Player) m_Player->Damaged(valPlayerDamagedJumpPower, valPlayerDamagedGodTime);
    // The countdown shows the run it leads back to: the character thrown into the air (a press
    // grabs) and the time it continues with.
    if (GameBaseUI* ui = GameBaseUI::instance()) {
        ui->SetJumpGrabKind(GameBaseUI::JumpGrabKind::GrabButton);
        // With 15 of 30 seconds the first value is 0.5, and the warning flag is false because 15
        // is above the 5 second limit.
        ui->SetTimer(m_Timer / valGameTime, m_Timer > 0 && m_Timer <= valGameWarningTime);
    }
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
    // Set before anything is opened or reported, so a call that comes back here from one of the
    // steps below returns at once.
    m_IsEnded = true;
    PauseGame();
    // The tape gets the final meter and gold once the run is paused and before the results open.
    EndRunTape();
    if (GameScorePopup* results = GameScorePopup::instance()) results->Open(m_Meter, m_Gold);
    // A replay shows a run that was reported when it was played.
    if (AnalyticsManager* analytics = AnalyticsManager::instance(); analytics && !isReplay()) {
        analytics->CustomEvent("GameEnd", {{"meter", static_cast<double>(m_Meter)},
                                           {"gold", static_cast<std::int64_t>(m_Gold)}});
    }
}

// Without a tape there is nothing to end; without the HUD the count of warnings is given as 0.
void GameManager::EndRunTape() {
    if (!m_Tape) return;
    const GameBaseUI* ui = GameBaseUI::instance();
    m_Tape->EndRun({m_Meter, m_Gold, ui ? ui->damagedWarnings() : 0, 0});
}

// Plays a recorded answer through the handlers of the live dialogs, so that they go through the
// same steps as for a press. An answer for a dialog the scene does not have is dropped.
void GameManager::ApplyAnswer(ReplayAnswer answer) {
    GameRetirePopup* retire = GameRetirePopup::instance();
    GameRetryPopup* offer = GameRetryPopup::instance();
    switch (answer) {
        case ReplayAnswer::PauseButton:
            OpenRetirePopup();
            break;
        case ReplayAnswer::FocusLost:
            // OnFocusLost returns at once in a replay, so its condition is repeated here instead
            // of calling it.
            if (const GameResumeTimer* countdown = GameResumeTimer::instance();
                !m_IsStopped || (countdown && countdown->gameObject().activeSelf()))
                OpenRetirePopup();
            break;
        case ReplayAnswer::RetireYes:
            if (retire) retire->OnYesButtonClick();
            break;
        case ReplayAnswer::RetireNo:
            if (retire) retire->OnNoButtonClick();
            break;
        case ReplayAnswer::OfferRetry:
            if (offer) offer->OnRetryButtonClick();
            break;
        case ReplayAnswer::OfferDecline:
            if (offer) offer->OnCloseButtonClick();
            break;
        case ReplayAnswer::VideoWatched:
            // Only watched or not watched was noted, so Finished and Failed stand in for whichever
            // exact result the live video gave.
            OnRetryAdEnd(VideoAdResult::Finished);
            break;
        case ReplayAnswer::VideoFailed:
            OnRetryAdEnd(VideoAdResult::Failed);
            break;
        case ReplayAnswer::None:
        case ReplayAnswer::Count:
            break;
    }
}

// A new run is a fresh load of the game scene, not a reset of this manager's fields.
void GameManager::ScorePopupRetryButtonClick() {
    ChangeScene(engine(), kGameSceneName);
}

void GameManager::ScorePopupBackButtonClick() {
    ChangeScene(engine(), kMainSceneName);
}

}  // namespace vf

// The end of a run: pause, retire, the continue offer and the results.
#include "game/game_manager.h"

#include "framework/popup_manager.h"
#include "framework/scene_changer.h"
#include "framework/start_scenes.h"
#include "game/game_scene.h"

namespace vf {

bool GameManager::AnyPopupOpen() const {
    const PopupManager* popups = PopupManager::instance();
    return popups && (popups->isAnyPopupOpened() || popups->EscapeTakenThisFrame());
}

void GameManager::OpenRetirePopup() { PauseGame(); }

void GameManager::RetirePopupYesButtonClickAndClose() { OpenScorePopup(); }

void GameManager::RetirePopupNoButtonClickAndClose() { ResumeGame(); }

void GameManager::OpenRetryPopup() {
    // Without the continue offer and the results the run stays paused once its time is out.
    OpenScorePopup();
    isRetryed = true;
}

void GameManager::RetryButtonClick() { OpenScorePopup(); }

void GameManager::RetryPopupTimeover() { OpenScorePopup(); }

void GameManager::RetryPopupRetry() {
    m_IsControlEnable = true;
    m_Timer = valRetryTime;
    ResumeGame();
}

void GameManager::OpenScorePopup() { PauseGame(); }

void GameManager::ScorePopupRetryButtonClick() {
    if (SceneChanger* changer = SceneChanger::instance()) changer->SceneChange(kGameSceneName);
}

void GameManager::ScorePopupBackButtonClick() {
    if (SceneChanger* changer = SceneChanger::instance()) changer->SceneChange(kMainSceneName);
}

}  // namespace vf

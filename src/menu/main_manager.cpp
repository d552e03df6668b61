#include "menu/main_manager.h"

#include "engine/input.h"
#include "framework/popup_manager.h"
#include "menu/main_background_manager.h"
#include "menu/main_exit_popup.h"
#include "services/leaderboard_overlay.h"

namespace vf {

void MainManager::OnCreate() {
    s_instance = this;
}

void MainManager::Start() {
    if (m_BackgroundManager) m_BackgroundManager->Init();
}

// A dialog stays counted as open until its closing animation has ended, so one that does not close
// on the back key keeps the exit dialog away while it is shown.
void MainManager::Update() {
    if (!input().GetKeyDown(engine::Key::Escape)) return;
    const PopupManager* popups = PopupManager::instance();
    if (popups && (popups->openPopupCount() > 0 || popups->EscapeTakenThisFrame())) return;
    // The platform's leaderboard view closes on the key instead.
    if (const LeaderboardOverlay* board = LeaderboardOverlay::instance();
        board && board->EscapeTakenThisFrame())
        return;
    if (MainExitPopup* exit = MainExitPopup::instance()) exit->Open();
}

}  // namespace vf

/*
 * Switches the cover's game object on and off directly and informs the popup manager itself,
 * without going through Popup's own Open and Close.
 */
#include "menu/main_cloud_doing_popup.h"

#include "engine/game_object.h"
#include "framework/popup_manager.h"
#include "framework/ui_build.h"

namespace vf {

void MainCloudDoingPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void MainCloudDoingPopup::Open() {
    if (gameObject().activeSelf()) return;
    if (PopupManager* manager = PopupManager::instance()) manager->OpenPopup(this);
    gameObject().SetActive(true);
    UpdateTranslation();
}

void MainCloudDoingPopup::Close() {
    // Keeps the manager's calls paired: closing a cover that is already hidden, for example by
    // Escape, does not reach the manager again.
    if (!gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    if (PopupManager* manager = PopupManager::instance()) manager->ClosePopup(this);
}

void MainCloudDoingPopup::UpdateTranslation() {
    ui::SetTranslated(m_LoadingText, "MainCloudDoingPopup_LoadingText");
}

}  // namespace vf

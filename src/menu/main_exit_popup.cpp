/*
 * Asks before leaving the game; Yes saves the data and then quits, and the quit goes ahead even
 * when there is no DataManager to save.
 */
#include "menu/main_exit_popup.h"

#include "data/data_manager.h"
#include "engine/engine.h"
#include "framework/ui_build.h"
#include "platform/device.h"

namespace vf {

void MainExitPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void MainExitPopup::Open() {
    Popup::Open();
    UpdateTranslation();
}

void MainExitPopup::UpdateTranslation() {
    ui::SetTranslated(m_ExplainText, "MainExitPopup_ExplainText");
    ui::SetTranslated(m_YesText, "MainExitPopup_YesText");
    ui::SetTranslated(m_NoText, "MainExitPopup_NoText");
}

void MainExitPopup::OnYesButtonClick() {
    SaveAndQuit(engine(), m_Device);
}

void MainExitPopup::SaveAndQuit(engine::Engine& engine, platform::IDevice* device) {
    // Saving comes first because nothing is sure to run after a quit. Without a device, the
    // engine's own request still ends the game.
    if (DataManager* data = DataManager::instance()) data->Save();
    if (device) device->Quit();
    engine.RequestQuit();
}

}  // namespace vf

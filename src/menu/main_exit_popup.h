#pragma once

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/popup.h"

namespace vf::platform {
class IDevice;
}

namespace vf {

// Asks whether to leave the game. Yes saves the player record, then quits.
class MainExitPopup : public Popup {
public:
    static MainExitPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::Text* m_ExplainText = nullptr;
    engine::Text* m_YesText = nullptr;
    engine::Text* m_NoText = nullptr;
    platform::IDevice* m_Device = nullptr;  // asked to quit as well, when set

    void Init(engine::Camera* uiCamera) override;
    void Open() override;
    void OnYesButtonClick();
    void OnNoButtonClick() { Close(); }
    void UpdateTranslation();

    // Writes the record now, then asks the application to end (the frame loop stops on it). The
    // window's close button takes this path too.
    static void SaveAndQuit(engine::Engine& engine, platform::IDevice* device);

private:
    static inline engine::Ref<MainExitPopup> s_instance;
};

}  // namespace vf

#pragma once

#include <string>
#include <string_view>

#include "engine/ref.h"
#include "framework/popup.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace vf {

// Asks before anything is overwritten: the save question, or the load question with the date and
// time of the cloud copy. Yes hands the choice back to the settings dialog.
class MainCloudConfirmPopup : public Popup {
public:
    enum class CloudStateEnum { Save = 0, Load = 1 };

    static MainCloudConfirmPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::GameObject* m_SaveText = nullptr;
    engine::GameObject* m_LoadText = nullptr;
    engine::Text* m_LoadMetaText = nullptr;  // inside m_LoadText
    engine::Text* m_LoadExplainText = nullptr;
    engine::Text* m_SaveExplainText = nullptr;
    engine::Text* m_YesText = nullptr;
    engine::Text* m_NoText = nullptr;

    CloudStateEnum m_State = CloudStateEnum::Save;

    void Init(engine::Camera* uiCamera) override;
    void Open(CloudStateEnum state, std::string_view metaText);
    using Popup::Open;
    void OnYesButtonClick();
    void OnNoButtonClick();
    void UpdateTranslation();

private:
    static inline engine::Ref<MainCloudConfirmPopup> s_instance;
};

}  // namespace vf

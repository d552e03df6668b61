#pragma once

#include "engine/ref.h"
#include "framework/popup.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace vf {

// Reports how a cloud save or load ended: exactly one of its four messages is shown.
class MainCloudDonePopup : public Popup {
public:
    enum class CloudStateEnum { Save = 0, Load = 1 };

    static MainCloudDonePopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::GameObject* m_SaveText = nullptr;
    engine::GameObject* m_SaveFailText = nullptr;
    engine::GameObject* m_LoadText = nullptr;
    engine::GameObject* m_LoadFailText = nullptr;
    engine::Text* m_LoadDoneText = nullptr;
    engine::Text* m_SaveDoneText = nullptr;
    engine::Text* m_LoadFailedText = nullptr;
    engine::Text* m_SaveFailedText = nullptr;
    engine::Text* m_YesText = nullptr;

    CloudStateEnum m_State = CloudStateEnum::Save;

    void Init(engine::Camera* uiCamera) override;
    void Open(CloudStateEnum state, bool isFailed);
    using Popup::Open;
    void OnOkButtonClick();
    void UpdateTranslation();

private:
    static inline engine::Ref<MainCloudDonePopup> s_instance;
};

}  // namespace vf

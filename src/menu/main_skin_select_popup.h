#pragma once

#include "engine/fwd.h"
#include "engine/ref.h"
#include "engine/template_registry.h"
#include "framework/popup.h"

namespace vf::platform {
class IDevice;
}

namespace vf {

class MainCharacterPopupIcon;

// One character in detail: picture, name, description and one action button whose face is use
// (owned: select it), buy (not reachable from the collection) or donate (opens the character's
// page and grants it; the dialog stays open with the use face).
class MainSkinSelectPopup : public Popup {
public:
    enum class SkinKindEnum { Character = 0 };

    static MainSkinSelectPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::GameObject* m_CharacterIconRoot = nullptr;
    engine::Text* m_NameText = nullptr;
    engine::Text* m_ExplainText = nullptr;
    engine::GameObject* m_Use = nullptr;
    engine::GameObject* m_Buy = nullptr;
    engine::GameObject* m_Donate = nullptr;
    engine::Text* m_CostText = nullptr;
    engine::Text* m_BuyText = nullptr;
    engine::Text* m_UseText = nullptr;
    engine::Text* m_DonateText = nullptr;
    engine::Prefab m_CharacterIconPrefab;
    platform::IDevice* m_Device = nullptr;  // opens the donation pages

    MainCharacterPopupIcon* m_CharacterIcon = nullptr;
    SkinKindEnum skinKind = SkinKindEnum::Character;
    int skinIndex = 0;

    void Init(engine::Camera* uiCamera) override;
    // While the dialog is shown it keeps the character it shows.
    using Popup::Open;
    void Open(SkinKindEnum kind, int index);
    void UpdateData();
    void UpdateIcon();
    void OnButtonClick();
    void OnCloseButtonClick();
    void UpdateTranslation();

private:
    static inline engine::Ref<MainSkinSelectPopup> s_instance;
    int64_t m_LastActionFrame = -1;
};

}  // namespace vf

#pragma once

#include <string>

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/popup.h"

namespace vf {

// Tells how much gold was just received (free gold, a coupon, an outside reward).
class MainShopGoldPopup : public Popup {
public:
    static MainShopGoldPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::Text* m_Text = nullptr;
    engine::Text* m_YesText = nullptr;
    // The message's format in the current language, read at every opening; "{0}" is the gold.
    std::string m_GoldGetText;

    void Init(engine::Camera* uiCamera) override;
    void Open(int goldCount);
    using Popup::Open;
    void OnCloseButtonClick();
    void UpdateTranslation();

private:
    static inline engine::Ref<MainShopGoldPopup> s_instance;
};

}  // namespace vf

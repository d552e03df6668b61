#pragma once

#include "engine/ref.h"
#include "framework/popup.h"

namespace engine {
class Text;
}

namespace vf {

// Covers the screen while a cloud request or a coupon redemption runs: shown and hidden at once,
// without the animations, topmost while shown. Escape hides it; an outcome that arrives later
// still opens its own dialog.
class MainCloudDoingPopup : public Popup {
public:
    static MainCloudDoingPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::Text* m_LoadingText = nullptr;

    void Init(engine::Camera* uiCamera) override;
    void Open() override;
    void Close() override;
    void UpdateTranslation();

private:
    static inline engine::Ref<MainCloudDoingPopup> s_instance;
};

}  // namespace vf

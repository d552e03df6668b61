#pragma once

#include <string>

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/popup.h"
#include "services/video_ad_result.h"

namespace vf {

// The shop: free gold for a rewarded video once every 600 seconds, and the time left until then.
class MainShopPopup : public Popup {
public:
    static constexpr int valFreeGoldCount = 450;

    static MainShopPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::GameObject* m_FreeGoldOn = nullptr;
    engine::Button* m_FreeGoldButton = nullptr;
    engine::Text* m_FreeGoldTimer = nullptr;
    engine::Text* m_TitleText = nullptr;
    engine::Text* m_VideoAdsText = nullptr;

    bool isFreeGoldEnable() const;
    void isFreeGoldEnable(bool value);

    void Init(engine::Camera* uiCamera) override;
    void Open() override;
    void OnVideoAdButtonClick();
    void OnVideoAdEnd(VideoAdResult result);
    // For an outside reward provider; nothing in the game calls it.
    void OnOfferwallReward(int count);
    void OnCloseButtonClick();
    void UpdateTranslation();

    // "minutes:seconds" of the timer cut to whole seconds, without leading zeros: 65 s is "1:5".
    static std::string CountdownText(float seconds);

protected:
    void Update() override;

private:
    void WriteCountdown();
    static inline engine::Ref<MainShopPopup> s_instance;
    bool m_IsWaitingVideo = false;  // asked for a video whose end has not come yet
    int m_ShownSeconds = -1;        // the countdown's text is written only when it changes
};

}  // namespace vf

#pragma once

#include <string>
#include <string_view>

#include "data/translation_table.h"
#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/fwd.h"
#include "engine/ref.h"

namespace vf::platform {
class IVideoAdService;
}

namespace vf {

// Shows the video ad service's own ad over everything while one plays: the ad picture, the
// seconds left, a skip button once skipping is allowed and, on the end card, a close button.
// A persistent singleton of the static scene; a later copy destroys itself. It follows the
// service's overlay state after every frame's updates; the state runs on real time, so the
// overlay counts down while game time stands still.
class VideoAdOverlay final : public engine::Behaviour {
public:
    engine::Connections m_ClickSounds;             // every button clicks as it is pressed
    static constexpr int valSortingOrder = 30000;  // above every scene, its dialogs and the loading screen
    static constexpr std::string_view valCountdownKey = "VideoAd_Countdown";  // {0}: whole seconds left
    static constexpr std::string_view valSkipKey = "VideoAd_SkipText";
    static constexpr std::string_view valCloseKey = "VideoAd_CloseText";
    static constexpr std::string_view valEndCardKey = "VideoAd_EndCardText";

    static VideoAdOverlay* instance() { return s_instance.Get(); }

    // Scene settings
    engine::GameObject* m_Screen = nullptr;  // the canvas object, shown only while an ad is on
    engine::Text* m_CountdownText = nullptr;
    engine::Button* m_SkipButton = nullptr;
    engine::Text* m_SkipText = nullptr;
    engine::Button* m_CloseButton = nullptr;
    engine::Text* m_CloseText = nullptr;
    engine::Text* m_EndCardText = nullptr;

    // Set by the scene builder before the object is created.
    void SetService(platform::IVideoAdService* service) { m_Service = service; }

    void OnSkipButtonClick();
    void OnCloseButtonClick();

protected:
    void OnCreate() override;
    void LateUpdate() override;

private:
    void Open();
    void ShowSecondsLeft(int seconds);

    static inline engine::Ref<VideoAdOverlay> s_instance;
    platform::IVideoAdService* m_Service = nullptr;
    bool m_Open = false;
    int m_ShownSeconds = -1;
    engine::Connections m_ButtonClicks;
};

// The overlay's object with its canvas (ad picture, countdown, skip and close buttons, end card
// text), reading `service`.
VideoAdOverlay* BuildVideoAdOverlay(engine::Engine& engine, platform::IVideoAdService* service);

}  // namespace vf

#pragma once

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/popup.h"

namespace vf {

// The continue offer when a run's time is out: four seconds of real time with an emptying bar, a
// button that plays a rewarded video for a continue, and one that declines.
class GameRetryPopup : public Popup {
public:
    static constexpr float valTime = 4;
    static constexpr const char* valExplainTextKey = "GameRetryPopup_ExplainText";
    static constexpr const char* valButtonTextKey = "GameRetryPopup_ButtonText";
    static constexpr const char* valCloseTextKey = "GameRetryPopup_CloseText";

    static GameRetryPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::Image* m_TimeBar = nullptr;
    engine::Text* m_ExplainText = nullptr;
    engine::Text* m_ButtonText = nullptr;
    engine::Text* m_CloseText = nullptr;  // label of the decline button

    bool isRetry = false;
    float timer = 0;
    double lastedTime = 0;  // real time of the previous countdown step

    void Init(engine::Camera* uiCamera) override;
    void Open() override;
    void UpdateLanguage() override;
    // Each answers once per opening (see Popup::TakeAnswer); the first answer wins.
    void OnRetryButtonClick();
    void OnCloseButtonClick();
    void OnTimeOver();

protected:
    void Update() override;

private:
    void EndWithResults();
    bool m_IsClosePending = false;
    static inline engine::Ref<GameRetryPopup> s_instance;
};

}  // namespace vf

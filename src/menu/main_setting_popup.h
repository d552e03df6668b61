#pragma once

#include <string>

#include "engine/ref.h"
#include "framework/popup.h"

namespace engine {
class AudioSource;
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace vf {

// The settings: music and sound-effect switches (stored at once), the tutorial replay, the
// language button, and the ways to the credits, the coupon entry and the cloud save and load.
// It receives the outcome of the cloud requests through the game services' four events, which it
// takes over when it is initialised.
class MainSettingPopup : public Popup {
public:
    static MainSettingPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::Toggle* m_BGMToggle = nullptr;
    engine::Toggle* m_SEToggle = nullptr;
    engine::Button* m_TutorialButton = nullptr;
    engine::Text* m_TitleText = nullptr;
    engine::Text* m_BGMToggleText = nullptr;
    engine::Text* m_SEToggleText = nullptr;
    engine::Text* m_CloudSaveText = nullptr;
    engine::Text* m_CloudLoadText = nullptr;
    engine::Text* m_CreditText = nullptr;
    engine::Text* m_TutorialReText = nullptr;
    engine::Text* m_LanguageText = nullptr;
    engine::Text* m_CouponText = nullptr;
    engine::AudioSource* m_SoundSource = nullptr;  // the switches' click sound

    // The text of the last successful cloud load, kept until the player confirms it.
    std::string m_CloudLoadedData;

    void Init(engine::Camera* uiCamera) override;
    void Open() override;

    void OnBGMToggle(engine::Toggle& toggle);
    void OnSEToggle(engine::Toggle& toggle);
    void OnTutorialButtonClick();
    void OnLanguageButtonClick();
    void OnCreditButtonClick();
    void OnCouponButtonClick();
    void OnCloudSaveButtonClick();
    void OnCloudLoadButtonClick();
    void OnCloseButtonClick();
    void KeepCloudSave();
    void KeepCloudLoad();

    void OnSucessCloudSave();
    void OnFailCloudSave();
    void OnSucessCloudLoad(const std::string& data, const std::string& meta);
    void OnFailCloudLoad();

    void UpdateTranslation();

private:
    void ConnectCloudEvents();

    static inline engine::Ref<MainSettingPopup> s_instance;
};

}  // namespace vf

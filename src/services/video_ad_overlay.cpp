/*
 * Shows a video ad's screen from the state the ad service reports and passes button presses back
 * to it. BuildVideoAdOverlay makes the objects and fills in the fields, OnCreate then keeps a
 * single instance and connects the buttons, and LateUpdate polls the service and shows, refreshes
 * or hides the parts. A press changes nothing on the screen by itself: it goes to the service, and
 * the screen follows once the reported state changes.
 */
#include "services/video_ad_overlay.h"

#include <cmath>
#include <string>

#include "data/data_manager.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/first_instance.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "platform/video_ad_service.h"

namespace vf {

void VideoAdOverlay::OnCreate() {
    // A later copy leaves here, before it touches its screen or connects a button.
    if (!engine::KeepFirstInstance(*this, s_instance)) return;
    engine().DontDestroyOnLoad(&gameObject());
    // Starts hidden to match m_Open being false; LateUpdate hides the screen only when m_Open is
    // set.
    if (m_Screen) m_Screen->SetActive(false);
    if (m_SkipButton) m_ButtonClicks += m_SkipButton->onClick.AddListener([this] { OnSkipButtonClick(); });
    if (m_CloseButton) m_ButtonClicks += m_CloseButton->onClick.AddListener([this] { OnCloseButtonClick(); });
}

void VideoAdOverlay::OnSkipButtonClick() {
    if (m_Service) m_Service->Skip();
}

void VideoAdOverlay::OnCloseButtonClick() {
    if (m_Service) m_Service->Close();
}

void VideoAdOverlay::LateUpdate() {
    if (instance() != this || !m_Screen) return;
    const platform::AdOverlayState state = m_Service ? m_Service->overlay() : platform::AdOverlayState{};
    if (!state.showing) {
        // Runs once, on the frame the ad ends; later idle frames find m_Open false and leave the
        // screen alone.
        if (m_Open) m_Screen->SetActive(false);
        m_Open = false;
        return;
    }
    if (!m_Open) Open();
    // The seconds' badge goes with its text: the end card shows no empty box.
    if (m_CountdownText) m_CountdownText->gameObject().parent()->SetActive(state.playing);
    // The end card is the text's panel: shown, with its text, once the video is over.
    if (m_EndCardText) m_EndCardText->gameObject().parent()->SetActive(!state.playing);
    // Needs both flags, so the button is gone on the end card even if skipping is still reported
    // as available.
    if (m_SkipButton) m_SkipButton->gameObject().SetActive(state.playing && state.skipAvailable);
    if (m_CloseButton) m_CloseButton->gameObject().SetActive(state.closeAvailable);
    // Rounds up, so 4.2 s left reads 5 and 0 appears only when no time is left.
    if (state.playing) ShowSecondsLeft(static_cast<int>(std::ceil(state.secondsLeft)));
}

// Texts in the language of the moment the ad starts.
void VideoAdOverlay::Open() {
    m_Open = true;
    // No real count is -1, so the first count of this ad is written even if it equals the last one
    // shown, and in the current language.
    m_ShownSeconds = -1;
    ui::SetTranslated(m_SkipText, valSkipKey);
    ui::SetTranslated(m_CloseText, valCloseKey);
    ui::SetTranslated(m_EndCardText, valEndCardKey);
    m_Screen->SetActive(true);
}

void VideoAdOverlay::ShowSecondsLeft(int seconds) {
    // LateUpdate calls this on every playing frame; the text is rebuilt only when the whole second
    // changes.
    if (!m_CountdownText || seconds == m_ShownSeconds) return;
    m_ShownSeconds = seconds;
    const DataManager* data = DataManager::instance();
    // Without a DataManager the bare number is shown: "{0}" with 5 gives "5".
    const std::string format = data ? data->GetCurrentTranslation(valCountdownKey) : std::string("{0}");
    m_CountdownText->SetText(FormatPlaceholder(format, std::to_string(seconds)));
    m_CountdownText->SetLanguage(ui::CurrentTextLanguage());
}

VideoAdOverlay* BuildVideoAdOverlay(engine::Engine& engine, platform::IVideoAdService* service) {
    engine::GameObject* root = engine.CreateObject("VideoAdOverlay");
    // OnCreate connects only the buttons it finds set, so the fields below must be filled before
    // it runs.
    auto* overlay = root->AddComponent<VideoAdOverlay>();
    overlay->SetService(service);

    engine::GameObject& screen =
        ui::MakeBlockingScreen(engine, root, "AdScreen", VideoAdOverlay::valSortingOrder, {0, 0, 0, 1});
    overlay->m_Screen = &screen;
    ui::AddImage(*ui::MakeStretched(engine, &screen, "AdPicture"), "ad_panel")->SetPreserveAspect(true);

    engine::GameObject* badge = ui::MakeRect(engine, &screen, "Countdown", {1, 1}, {-230, -90}, {400, 100});
    ui::AddImage(*badge, "", {0, 0, 0, 0.55f});
    // The text must stay a direct child of its box, because LateUpdate shows and hides the text's
    // parent; the end card below relies on the same.
    overlay->m_CountdownText = ui::AddText(*ui::MakeStretched(engine, badge, "Text"), 44);

    // Skip sits under the seconds, clear of the ad's own play button at the bottom of its picture.
    engine::GameObject* skip = ui::MakeRect(engine, &screen, "SkipButton", {1, 1}, {-250, -230}, {420, 140});
    overlay->m_SkipButton = ui::AddButton(*skip, "btn_wide");
    overlay->m_SkipText = ui::AddText(*ui::MakeStretched(engine, skip, "Text"), 52,
                                      engine::HorizontalAlign::Center, {0.2f, 0.12f, 0.05f, 1});

    engine::GameObject* endCard = ui::MakeRect(engine, &screen, "EndCard", {0.5f, 0.5f}, {0, 0}, {900, 300});
    ui::AddImage(*endCard, "", {0, 0, 0, 0.6f});
    overlay->m_EndCardText = ui::AddText(*ui::MakeStretched(engine, endCard, "Text"), 64);

    engine::GameObject* close =
        ui::MakeRect(engine, &screen, "CloseButton", {0.5f, 0.5f}, {0, -320}, {420, 140});
    overlay->m_CloseButton = ui::AddButton(*close, "btn_wide");
    overlay->m_CloseText = ui::AddText(*ui::MakeStretched(engine, close, "Text"), 52,
                                       engine::HorizontalAlign::Center, {0.2f, 0.12f, 0.05f, 1});
    ui::AddClickSounds(screen, screen.AddComponent<engine::AudioSource>(), overlay->m_ClickSounds);
    return overlay;
}

}  // namespace vf

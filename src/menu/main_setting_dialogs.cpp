/*
 * Builds the settings, cloud and coupon dialogs, leaving what their buttons do to the popup
 * classes. Each builder gets a popup with its frame from MakePopup, adds labels and controls to
 * that frame and stores those the popup works with in its public fields. Clicks are joined to
 * methods of the same popup, and the connections are kept in its own m_ButtonClicks. No label gets
 * its wording here. BuildSettingDialogs runs the builders and returns the popups as one list.
 */
#include "menu/main_setting_dialogs.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "menu/main_cloud_confirm_popup.h"
#include "menu/main_cloud_doing_popup.h"
#include "menu/main_cloud_done_popup.h"
#include "menu/main_coupon_popup.h"
#include "menu/main_dialog_parts.h"
#include "menu/main_scene.h"
#include "menu/main_setting_popup.h"

namespace vf {

namespace {

using menu_ui::MakeLabel;
using menu_ui::MakePopup;

// Two of these at x -190 and 190 leave a gap of 60 between them.
constexpr engine::Vec2 kDialogButton{320, 130};
// With columns 440 apart and rows 180 apart, this leaves gaps of 40 across and 30 down.
constexpr engine::Vec2 kSettingButton{400, 150};

// A wide button with a label across it; gives the label.
template <class Click>
engine::Text* MakeWideButton(engine::Engine& engine, Popup& popup, engine::GameObject* parent,
                             const char* name, engine::Vec2 pos, engine::Vec2 size,
                             engine::AudioSource* sound, Click click) {
    // The popup's m_ButtonClicks is handed in here and also takes the action's listener below, so
    // the popup holds the connections made for its own button.
    engine::Button* button = menu_ui::MakePictureButton(engine, parent, name, pos, size, "btn_wide",
                                                        "btn_wide_pressed", sound, popup.m_ButtonClicks);
    popup.m_ButtonClicks += button->onClick.AddListener(std::move(click));
    engine::Text* label = ui::AddText(*ui::MakeStretched(engine, &button->gameObject(), "Label"), 46);
    label->SetBold(true);
    // Only the label comes back. A builder that needs the button as well, to make it the default,
    // finds it again by its name.
    return label;
}

// A settings entry: a wide button with its icon on the left and its label beside it.
template <class Click>
engine::Button* MakeEntry(engine::Engine& engine, Popup& popup, engine::GameObject* frame, const char* name,
                          engine::Vec2 pos, const char* icon, engine::AudioSource* sound,
                          engine::Text** label, Click click) {
    engine::Button* button = menu_ui::MakePictureButton(engine, frame, name, pos, kSettingButton, "btn_wide",
                                                        "btn_wide_pressed", sound, popup.m_ButtonClicks);
    popup.m_ButtonClicks += button->onClick.AddListener(std::move(click));
    // Both parts are placed from the button's left edge by their centres. The icon, 92 wide at 64,
    // covers 18 to 110; the label, 270 wide at 250, covers 115 to 385 of the button's 400.
    engine::GameObject& o = button->gameObject();
    // The label starts right of the icon.
    ui::AddImage(*ui::MakeRect(engine, &o, "Icon", {0, 0.5f}, {64, 4}, {92, 92}), icon, ui::Pointers::Pass)
        ->SetPreserveAspect(true);
    *label = ui::AddText(*ui::MakeRect(engine, &o, "Label", {0, 0.5f}, {250, 4}, {270, 110}), 38);
    (*label)->SetBold(true);
    // The button is returned and the label goes out through `label`, which must not be null. The
    // settings dialog keeps the tutorial button this way; for the other entries it uses only the
    // label.
    return button;
}

// A switch row: the icon, the label and an on/off toggle that tells `changed` its new state.
template <class Changed>
engine::Toggle* MakeSwitchRow(engine::Engine& engine, Popup& popup, engine::GameObject* frame,
                              const char* name, float y, const char* icon, engine::Text** label,
                              Changed changed) {
    // The row is placed from the frame's top centre, so y is negative and counts downward. The
    // parts are named after the switch: BGMToggle gives BGMToggleIcon and BGMToggleText, and the
    // switch itself keeps the plain name.
    ui::AddImage(*ui::MakeRect(engine, frame, std::string(name) + "Icon", {0.5f, 1}, {-330, y}, {110, 110}),
                 icon, ui::Pointers::Pass)
        ->SetPreserveAspect(true);
    *label =
        MakeLabel(engine, frame, (std::string(name) + "Text").c_str(), {0.5f, 1}, {-20, y}, {440, 100}, 48);
    engine::GameObject* o = ui::MakeRect(engine, frame, name, {0.5f, 1}, {300, y}, {190, 96});
    // The off picture belongs to the switch's own object and stays there. The on picture is a
    // child of the same size, set as the checkmark, so it covers the off picture while the toggle
    // is on. It lets pointers pass, so that presses reach the toggle.
    ui::AddImage(*o, "toggle_off");
    auto* toggle = o->AddComponent<engine::Toggle>();
    engine::GameObject* mark = ui::MakeStretched(engine, o, "On");
    ui::AddImage(*mark, "toggle_on", ui::Pointers::Pass);
    toggle->SetCheckmark(mark);
    // The handler gets the toggle instead of the bool, so it can read the state from it or act on
    // it. Both captures are copies, because this function has returned long before the first
    // click.
    popup.m_ButtonClicks += toggle->onValueChanged.AddListener([toggle, changed](bool) { changed(*toggle); });
    return toggle;
}

MainSettingPopup* BuildSetting(engine::Engine& engine, engine::GameObject* parent,
                               engine::AudioSource* sound) {
    auto* popup = MakePopup<MainSettingPopup>(engine, parent, "MainSettingPopup", {960, 1040});
    // The switch rows below are built without a sound, unlike the buttons. This gives the popup
    // itself the source, so that its toggles can click too.
    popup->m_SoundSource = sound;
    popup->m_OpenSound = sound;
    engine::GameObject* frame = popup->m_FrameTransform;
    popup->m_TitleText = menu_ui::MakeTitle(engine, frame);
    engine::Button* close =
        menu_ui::MakeCloseButton(engine, frame, "SettingCloseButton", sound, popup->m_ButtonClicks);
    popup->m_ButtonClicks += close->onClick.AddListener([popup] { popup->OnCloseButtonClick(); });
    // With the close button as default, a stray confirm key leads to OnCloseButtonClick and not to
    // one of the settings.
    popup->m_DefaultButton = close;
    popup->m_BGMToggle =
        MakeSwitchRow(engine, *popup, frame, "BGMToggle", -230, "icon_music_on", &popup->m_BGMToggleText,
                      [popup](engine::Toggle& t) { popup->OnBGMToggle(t); });
    popup->m_SEToggle =
        MakeSwitchRow(engine, *popup, frame, "SEToggle", -365, "icon_sound_on", &popup->m_SEToggleText,
                      [popup](engine::Toggle& t) { popup->OnSEToggle(t); });

    // Positions are centres measured from the middle of the grid, with y pointing up. Row 0 lies
    // at 150, row 1 at -30 and row 2 at -210, so at(right, 2) is (220, -210).
    const float left = -220, right = 220, top = 150, step = 180;
    auto at = [&](float x, int row) { return engine::Vec2{x, top - step * static_cast<float>(row)}; };
    // Lowered by 130 to keep the entries clear of the switches. Measured from the frame's middle,
    // the first row's buttons reach up to 150 - 130 + 75 = 95, while the lower switch's icon ends
    // at 520 - 365 - 55 = 100. Moving either needs a look at the other.
    engine::GameObject* grid = ui::MakeRect(engine, frame, "Entries", {0.5f, 0.5f}, {0, -130}, {900, 560});
    popup->m_TutorialButton =
        MakeEntry(engine, *popup, grid, "TutorialButton", at(left, 0), "icon_characters", sound,
                  &popup->m_TutorialReText, [popup] { popup->OnTutorialButtonClick(); });
    // Tinted, so that it looks disabled while the tutorial is armed.
    popup->m_TutorialButton->SetTransition(engine::Button::Transition::ColorTint);
    MakeEntry(engine, *popup, grid, "LanguageButton", at(right, 0), "icon_language", sound,
              &popup->m_LanguageText, [popup] { popup->OnLanguageButtonClick(); });
    MakeEntry(engine, *popup, grid, "CreditButton", at(left, 1), "icon_credits", sound, &popup->m_CreditText,
              [popup] { popup->OnCreditButtonClick(); });
    MakeEntry(engine, *popup, grid, "CouponButton", at(right, 1), "icon_coupon", sound, &popup->m_CouponText,
              [popup] { popup->OnCouponButtonClick(); });
    MakeEntry(engine, *popup, grid, "CloudSaveButton", at(left, 2), "icon_cloud_save", sound,
              &popup->m_CloudSaveText, [popup] { popup->OnCloudSaveButtonClick(); });
    MakeEntry(engine, *popup, grid, "CloudLoadButton", at(right, 2), "icon_cloud_load", sound,
              &popup->m_CloudLoadText, [popup] { popup->OnCloudLoadButtonClick(); });
    return popup;
}

MainCloudConfirmPopup* BuildCloudConfirm(engine::Engine& engine, engine::GameObject* parent,
                                         engine::AudioSource* sound) {
    auto* popup = MakePopup<MainCloudConfirmPopup>(engine, parent, "MainCloudConfirmPopup", {880, 640});
    popup->m_OpenSound = sound;
    engine::GameObject* frame = popup->m_FrameTransform;
    // One dialog asks both questions. Each has a container of its own across the whole frame, so
    // the popup can show or hide a question through a single object. Both are left active here;
    // picking one is up to the popup.
    popup->m_SaveText = ui::MakeStretched(engine, frame, "SaveText");
    popup->m_SaveExplainText =
        MakeLabel(engine, popup->m_SaveText, "Explain", {0.5f, 1}, {0, -200}, {780, 260}, 46);
    popup->m_LoadText = ui::MakeStretched(engine, frame, "LoadText");
    popup->m_LoadExplainText =
        MakeLabel(engine, popup->m_LoadText, "Explain", {0.5f, 1}, {0, -170}, {780, 200}, 46);
    // Only the load question has this second line, so its explanation is shorter and sits higher
    // than the save one: it ends at -270 and this line starts at -285.
    popup->m_LoadMetaText = MakeLabel(engine, popup->m_LoadText, "Meta", {0.5f, 1}, {0, -320}, {780, 70}, 40);
    // The buttons hang from the frame and not from either container, so they serve both questions
    // and stay when the containers are switched.
    popup->m_YesText = MakeWideButton(engine, *popup, frame, "CloudConfirmYesButton", {-190, -220},
                                      kDialogButton, sound, [popup] { popup->OnYesButtonClick(); });
    popup->m_NoText = MakeWideButton(engine, *popup, frame, "CloudConfirmNoButton", {190, -220},
                                     kDialogButton, sound, [popup] { popup->OnNoButtonClick(); });
    // Loading replaces this device's progress: declining is the safe choice under a stray key.
    popup->m_DefaultButton = frame->FindChild("CloudConfirmNoButton")->GetComponent<engine::Button>();
    return popup;
}

// Shown and hidden at once, so it has no frame to animate.
MainCloudDoingPopup* BuildCloudDoing(engine::Engine& engine, engine::GameObject* parent) {
    auto* popup = MakePopup<MainCloudDoingPopup>(engine, parent, "MainCloudDoingPopup", {640, 380});
    engine::GameObject* frame = popup->m_FrameTransform;
    // The frame was read into a local first, because the spinner and the label still need it as
    // their parent. From here on the popup itself knows of no frame.
    popup->m_FrameTransform = nullptr;
    ui::AddImage(*ui::MakeRect(engine, frame, "Spinner", {0.5f, 1}, {0, -130}, {140, 140}), "loading_spinner",
                 ui::Pointers::Pass);
    popup->m_LoadingText = MakeLabel(engine, frame, "Loading", {0.5f, 0}, {0, 90}, {580, 90}, 44);
    return popup;
}

MainCloudDonePopup* BuildCloudDone(engine::Engine& engine, engine::GameObject* parent,
                                   engine::AudioSource* sound) {
    auto* popup = MakePopup<MainCloudDonePopup>(engine, parent, "MainCloudDonePopup", {860, 520});
    popup->m_OpenSound = sound;
    engine::GameObject* frame = popup->m_FrameTransform;
    // Makes one outcome message: the container is returned and the text inside it goes out through
    // `text`. All four messages take the same place in the frame, so they are meant to be shown
    // one at a time, by switching the containers.
    auto message = [&](const char* name, engine::Text** text) {
        engine::GameObject* o = ui::MakeStretched(engine, frame, name);
        *text = MakeLabel(engine, o, "Text", {0.5f, 1}, {0, -170}, {760, 220}, 48);
        return o;
    };
    popup->m_SaveText = message("SaveText", &popup->m_SaveDoneText);
    popup->m_SaveFailText = message("SaveFailText", &popup->m_SaveFailedText);
    popup->m_LoadText = message("LoadText", &popup->m_LoadDoneText);
    popup->m_LoadFailText = message("LoadFailText", &popup->m_LoadFailedText);
    // One button serves all four outcomes, so it hangs from the frame, outside the message
    // containers.
    popup->m_YesText = MakeWideButton(engine, *popup, frame, "CloudDoneOkButton", {0, -170}, kDialogButton,
                                      sound, [popup] { popup->OnOkButtonClick(); });
    popup->m_DefaultButton = frame->FindChild("CloudDoneOkButton")->GetComponent<engine::Button>();
    return popup;
}

MainCouponPopup* BuildCoupon(engine::Engine& engine, engine::GameObject* parent,
                             const MainSceneContent& content, engine::AudioSource* sound) {
    auto* popup = MakePopup<MainCouponPopup>(engine, parent, "MainCouponPopup", {900, 600});
    popup->m_OpenSound = sound;
    // The client, the address and the key are passed on from content unchanged. The client may be
    // null; the dialog is built all the same and redeeming then fails.
    popup->m_Http = content.http;
    popup->m_BaseUrl = content.coupon.baseUrl;
    popup->valAPIKey = content.coupon.apiKey;
    engine::GameObject* frame = popup->m_FrameTransform;
    ui::AddImage(*ui::MakeRect(engine, frame, "Icon", {0.5f, 1}, {0, -110}, {120, 120}), "icon_coupon",
                 ui::Pointers::Pass)
        ->SetPreserveAspect(true);

    engine::GameObject* field = ui::MakeRect(engine, frame, "CouponInput", {0.5f, 1}, {0, -280}, {740, 120});
    ui::AddImage(*field, "", {1, 0.98f, 0.93f, 1});
    popup->m_InputField = field->AddComponent<engine::InputField>();
    popup->m_InputField->SetCharacterLimit(64);
    // The input field works with two separate children: this Text shows what has been typed, and
    // the placeholder stands in while nothing has. The field has to be told of both, or they would
    // be mere decoration on top of it.
    engine::Text* typed = MakeLabel(engine, field, "Text", {0.5f, 0.5f}, {0, 0}, {700, 100}, 50);
    popup->m_InputField->SetTextComponent(typed);
    engine::GameObject* placeholder = ui::MakeStretched(engine, field, "Placeholder");
    popup->m_PlaceholderText =
        ui::AddText(*placeholder, 42, engine::HorizontalAlign::Center, {0.55f, 0.5f, 0.45f, 1});
    // The whole object is handed over here, while m_PlaceholderText keeps the Text on it so that
    // the popup can set the hint's wording.
    popup->m_InputField->SetPlaceholder(placeholder);
    popup->m_DefaultButton = popup->m_InputField;  // Enter starts typing the code

    popup->m_YesText = MakeWideButton(engine, *popup, frame, "CouponYesButton", {-190, -190}, kDialogButton,
                                      sound, [popup] { popup->OnYesButtonClick(); });
    popup->m_NoText = MakeWideButton(engine, *popup, frame, "CouponNoButton", {190, -190}, kDialogButton,
                                     sound, [popup] { popup->OnNoButtonClick(); });
    return popup;
}

}  // namespace

std::vector<Popup*> BuildSettingDialogs(engine::Engine& engine, engine::GameObject* parent,
                                        const MainSceneContent& content, engine::AudioSource* sound) {
    // A braced list is evaluated from left to right, so the dialogs are also built in this order.
    // A new dialog has to be added here to reach the popup manager. The list holds plain pointers
    // and does not own the popups, which live on the engine's objects.
    return {BuildSetting(engine, parent, sound), BuildCloudConfirm(engine, parent, sound),
            BuildCloudDoing(engine, parent), BuildCloudDone(engine, parent, sound),
            BuildCoupon(engine, parent, content, sound)};
}

}  // namespace vf

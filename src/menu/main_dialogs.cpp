/*
 * Assembles the menu's dialogs under one parent and returns them as a single list. Exit, credits
 * and message are built here from the shared popup frame, with their buttons wired to the popup's
 * own methods, while the character, shop and setting dialogs come from their own builders. One
 * audio source serves them all: the other builders receive it as an argument, and the three
 * dialogs made here get it afterwards.
 */
#include "menu/main_dialogs.h"

#include <string>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "menu/gacha_reveal.h"
#include "menu/main_character_dialogs.h"
#include "menu/main_character_popup.h"
#include "menu/main_credit_popup.h"
#include "menu/main_dialog_parts.h"
#include "menu/main_exit_popup.h"
#include "menu/main_message_popup.h"
#include "menu/main_scene.h"
#include "menu/main_setting_dialogs.h"
#include "menu/main_shop_dialogs.h"
#include "menu/main_shop_gold_popup.h"
#include "menu/main_shop_popup.h"
#include "menu/main_skin_select_popup.h"

namespace vf {

namespace {

using menu_ui::MakeLabel;
using menu_ui::MakePopup;

// A wide button with its label, its listener kept in `clicks`; gives the label.
template <class Click>
engine::Text* MakeButton(engine::Engine& engine, engine::GameObject* parent, const char* name,
                         engine::Vec2 pos, engine::Connections& clicks, Click click,
                         ui::ButtonStyle style = ui::ButtonStyle::Main) {
    // The anchor is the middle of the parent's bottom edge, so a positive y in pos counts upwards
    // from there.
    engine::GameObject* o = ui::MakeRect(engine, parent, name, {0.5f, 0}, pos, {320, 130});
    engine::Button* button = ui::AddButton(*o, ui::WideButtonSprite(style));
    button->SetTransition(engine::Button::Transition::SpriteSwap);  // the pressed look is the pressed picture
    button->SetPressedSprite(ui::WideButtonPressedSprite(style));
    // The listeners passed in here capture their popup as a plain pointer, so the connection goes
    // into that popup's own list and ends with it.
    clicks += button->onClick.AddListener(std::move(click));
    constexpr engine::Color kQuietInk{0.23f, 0.15f, 0.09f, 1};
    return ui::AddText(*ui::MakeStretched(engine, o, "Label"), 48, engine::HorizontalAlign::Center,
                       style == ui::ButtonStyle::Main ? engine::Color{1, 1, 1, 1} : kQuietInk);
}

MainExitPopup* BuildExit(engine::Engine& engine, engine::GameObject* parent,
                         const MainSceneContent& content) {
    auto* popup = MakePopup<MainExitPopup>(engine, parent, "MainExitPopup", {860, 560});
    engine::GameObject* frame = popup->m_FrameTransform;
    popup->m_Device = content.device;
    popup->m_ExplainText = MakeLabel(engine, frame, "Explain", {0.5f, 1}, {0, -190}, {760, 200}, 52);
    // Staying is the main choice; leaving the game the quiet one.
    popup->m_YesText = MakeButton(
        engine, frame, "Yes", {-180, 155}, popup->m_ButtonClicks, [popup] { popup->OnYesButtonClick(); },
        ui::ButtonStyle::Quiet);
    // Offsets of -180 and 180 put the two buttons 360 apart; at a width of 320 each, that leaves a
    // gap of 40.
    popup->m_NoText = MakeButton(engine, frame, "No", {180, 155}, popup->m_ButtonClicks,
                                 [popup] { popup->OnNoButtonClick(); });
    // MakeButton returns the label, not the button, so the button is found by its object name. The
    // name here must match the one given to MakeButton above.
    popup->m_DefaultButton = frame->FindChild("No")->GetComponent<engine::Button>();
    return popup;
}

MainCreditPopup* BuildCredit(engine::Engine& engine, engine::GameObject* parent,
                             const MainSceneContent& content) {
    const int lines = content.creditLineCount;
    const float lineHeight = 70;
    // The frame grows with the number of lines: ten lines give 420 + 10 * 70 = 1120 units of
    // height.
    auto* popup = MakePopup<MainCreditPopup>(engine, parent, "MainCreditPopup",
                                             {940, 420 + lineHeight * static_cast<float>(lines)});
    engine::GameObject* frame = popup->m_FrameTransform;
    popup->m_TitleText = MakeLabel(engine, frame, "Title", {0.5f, 1}, {0, -90}, {800, 100}, 60);
    for (int i = 0; i < lines; ++i) {
        const std::string name = "CreditText_" + std::to_string(i);
        popup->m_CreditText.push_back(MakeLabel(engine, frame, name.c_str(), {0.5f, 1},
                                                {0, -190 - lineHeight * static_cast<float>(i)},
                                                {860, lineHeight}, 36));
    }
    // Made by hand instead of with MakeCloseButton, which connects a click sound of its own; this
    // button gets its sound from the walk in BuildMainDialogs.
    engine::GameObject* close = ui::MakeRect(engine, frame, "Close", {1, 1}, {-60, -60}, {100, 100});
    engine::Button* button = ui::AddButton(*close, "icon_close");
    popup->m_ButtonClicks += button->onClick.AddListener([popup] { popup->OnCloseButtonClick(); });
    popup->m_DefaultButton = button;
    return popup;
}

MainMessagePopup* BuildMessage(engine::Engine& engine, engine::GameObject* parent) {
    auto* popup = MakePopup<MainMessagePopup>(engine, parent, "MainMessagePopup", {860, 520});
    engine::GameObject* frame = popup->m_FrameTransform;
    popup->m_Text = MakeLabel(engine, frame, "Text", {0.5f, 1}, {0, -170}, {760, 220}, 48);
    popup->m_YesText = MakeButton(engine, frame, "MessageOkButton", {0, 155}, popup->m_ButtonClicks,
                                  [popup] { popup->Close(); });
    popup->m_DefaultButton = frame->FindChild("MessageOkButton")->GetComponent<engine::Button>();
    return popup;
}

}  // namespace

std::vector<Popup*> BuildMainDialogs(engine::Engine& engine, engine::GameObject* parent,
                                     const MainSceneContent& content) {
    // The dialogs' clicks and opening sounds.
    auto* sound = engine.CreateObject("UiSound", parent)->AddComponent<engine::AudioSource>();
    // These builders take the sound themselves, so their popups are not part of the walk below.
    const CharacterDialogs characters = BuildCharacterDialogs(engine, parent, sound, content.device);
    const ShopDialogs shop = BuildShopDialogs(engine, parent, sound);
    Popup* exit = BuildExit(engine, parent, content);
    Popup* credit = BuildCredit(engine, parent, content);
    Popup* message = BuildMessage(engine, parent);
    // The dialogs built here click and sound as they open through one walk over their buttons.
    for (Popup* popup : {exit, credit, message}) {
        // This has to follow the building of the three dialogs, since the walk can only reach
        // buttons that already exist.
        ui::AddClickSounds(popup->gameObject(), sound, popup->m_ButtonClicks);
        popup->m_OpenSound = sound;
    }
    std::vector<Popup*> popups = {
        exit,      credit,   message, characters.collection, characters.detail, characters.reveal,
        shop.shop, shop.gold};
    // The setting dialogs come last, in the order their builder gives them. Popups such as the
    // exit dialog set their instance pointer in Init, so one left out of this list would not be
    // found through instance().
    for (Popup* popup : BuildSettingDialogs(engine, parent, content, sound)) popups.push_back(popup);
    return popups;
}

}  // namespace vf

/*
 * Builds the shop and the gold-received dialog in code, filling the pointers that the two popup
 * classes work with. Taps are wired here to the popups' own handlers, and the connections are
 * gathered in each popup's m_ButtonClicks. The free gold button gets two faces, one for the offer
 * and one for the wait; MainShopPopup later decides which of them is shown.
 */
#include "menu/main_shop_dialogs.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/ui_sound.h"
#include "menu/main_dialog_parts.h"
#include "menu/main_shop_gold_popup.h"
#include "menu/main_shop_popup.h"

namespace vf {

namespace {

using engine::Vec2;
constexpr Vec2 kCentre{0.5f, 0.5f};

MainShopPopup* BuildShop(engine::Engine& engine, engine::GameObject* parent, engine::AudioSource* sound) {
    auto* popup = menu_ui::MakePopup<MainShopPopup>(engine, parent, "MainShopPopup", {900, 1120});
    engine::GameObject* frame = popup->m_FrameTransform;
    popup->m_OpenSound = sound;
    popup->m_TitleText = menu_ui::MakeTitle(engine, frame);
    engine::Button* close =
        menu_ui::MakeCloseButton(engine, frame, "ShopCloseButton", sound, popup->m_ButtonClicks);
    // The listener holds a plain pointer, so it must not outlive the popup; its connection is kept
    // by that same popup.
    popup->m_ButtonClicks += close->onClick.AddListener([popup] { popup->OnCloseButtonClick(); });
    ui::AddImage(*ui::MakeRect(engine, frame, "CoinPile", kCentre, {0, 190}, {420, 340}), "coin_pile",
                 ui::Pointers::Pass)
        ->SetPreserveAspect(true);
    popup->m_VideoAdsText =
        menu_ui::MakeLabel(engine, frame, "VideoAdsText", kCentre, {0, -50}, {780, 110}, 46);

    popup->m_FreeGoldButton =
        menu_ui::MakePictureButton(engine, frame, "FreeGoldButton", {0, -250}, {640, 180}, "btn_free_gold",
                                   "btn_free_gold_pressed", sound, popup->m_ButtonClicks);
    popup->m_ButtonClicks +=
        popup->m_FreeGoldButton->onClick.AddListener([popup] { popup->OnVideoAdButtonClick(); });
    popup->m_DefaultButton = popup->m_FreeGoldButton;  // while it waits, the first button: close
    engine::GameObject* button = &popup->m_FreeGoldButton->gameObject();

    // Available: the video mark and what it pays. Waiting: the time left, on a dimmed button.
    engine::GameObject* on = ui::MakeStretched(engine, button, "FreeGoldOn");
    // The pictures lie on top of the button, so they let pointers pass to it.
    ui::AddImage(*ui::MakeRect(engine, on, "Video", {0, 0.5f}, {110, 10}, {110, 110}), "video_icon",
                 ui::Pointers::Pass);
    engine::Text* amount = ui::AddText(*ui::MakeRect(engine, on, "Amount", kCentre, {40, 10}, {240, 100}), 64,
                                       engine::HorizontalAlign::Right);
    amount->SetBold(true);
    // Taken from the constant that is also paid out, so the label reads "+450" and follows a
    // change of the amount.
    amount->SetText("+" + std::to_string(MainShopPopup::valFreeGoldCount));
    ui::AddImage(*ui::MakeRect(engine, on, "Coin", kCentre, {210, 10}, {80, 80}), "hud_coin",
                 ui::Pointers::Pass);
    // This object's active state is what isFreeGoldEnable() reads, so everything belonging to the
    // offer has to stay beneath it.
    popup->m_FreeGoldOn = on;

    engine::GameObject* waiting = ui::MakeStretched(engine, button, "FreeGoldTimer");
    // The grey cover first, the time over it: an object draws its pictures and texts in order.
    ui::AddImage(*waiting, "btn_free_gold_waiting", ui::Pointers::Pass);
    // The text sits on the same object as the grey cover, so switching off the timer's object
    // hides both.
    popup->m_FreeGoldTimer = ui::AddText(*waiting, 72);
    popup->m_FreeGoldTimer->SetBold(true);
    return popup;
}

MainShopGoldPopup* BuildGold(engine::Engine& engine, engine::GameObject* parent, engine::AudioSource* sound) {
    auto* popup = menu_ui::MakePopup<MainShopGoldPopup>(engine, parent, "MainShopGoldPopup", {860, 860});
    engine::GameObject* frame = popup->m_FrameTransform;
    popup->m_OpenSound = sound;
    // With each rectangle centred on its position, the coins span 10 to 350, the text -170 to -10
    // and the button -360 to -220, so they do not overlap within the frame's -430 to 430.
    ui::AddImage(*ui::MakeRect(engine, frame, "CoinPile", kCentre, {0, 180}, {420, 340}), "coin_pile",
                 ui::Pointers::Pass)
        ->SetPreserveAspect(true);
    // Two lines of room between the coins and the button, for a large amount.
    popup->m_Text = menu_ui::MakeLabel(engine, frame, "Text", kCentre, {0, -90}, {760, 160}, 54);
    popup->m_Text->SetBold(true);
    engine::Button* ok =
        ui::MakeWideButton(engine, frame, "GoldOkButton", {0, -290}, {380, 140}, &popup->m_YesText);
    popup->m_ButtonClicks += ui::AddClickSound(*ok, sound);
    popup->m_ButtonClicks += ok->onClick.AddListener([popup] { popup->OnCloseButtonClick(); });
    popup->m_DefaultButton = ok;
    return popup;
}

}  // namespace

// Braced values are evaluated left to right, so the shop is built first; their order must match
// the fields of ShopDialogs.
ShopDialogs BuildShopDialogs(engine::Engine& engine, engine::GameObject* parent, engine::AudioSource* sound) {
    return {BuildShop(engine, parent, sound), BuildGold(engine, parent, sound)};
}

}  // namespace vf

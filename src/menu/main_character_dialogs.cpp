/*
 * Builds the object trees of three dialogs in code: the character collection, the detail of one
 * character and the reveal after a draw. BuildCharacterDialogs registers the icon template first,
 * because the collection and the detail both load it by name, then builds the three under one
 * parent and links the reveal to the collection. Each builder stores the parts it makes in the
 * popup's fields and connects the buttons to the popup's methods. The popups' own code works
 * through those fields later, so a part must be stored before the popup is initialised.
 */
#include "menu/main_character_dialogs.h"

#include <string>

#include "data/data_manager.h"
#include "engine/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui_sound.h"
#include "menu/gacha_reveal.h"
#include "menu/main_character_popup.h"
#include "menu/main_character_popup_icon.h"
#include "menu/main_dialog_parts.h"
#include "menu/main_skin_select_popup.h"

namespace vf {

namespace {

using engine::Vec2;
constexpr Vec2 kCentre{0.5f, 0.5f};
// Shared by the icon itself, the collection's grid cell and the detail's icon root, so a change
// here resizes all three.
constexpr Vec2 kIconSize{220, 260};
// Sets both the width of the icon root and the grid's column count; the two have to agree.
constexpr int kIconColumns = 3;
constexpr Vec2 kIconSpacing{40, 30};

// An icon: the rarity frame (also what is pressed), the picture, and the lock over both.
void BuildIcon(engine::GameObject& root) {
    engine::Engine& engine = root.engine();
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(kIconSize);
    auto* icon = root.AddComponent<MainCharacterPopupIcon>();
    // Gives the names rarity_frame_0, rarity_frame_1 and so on, so a sprite must exist for each
    // rarity below valCharRareCount.
    for (int i = 0; i < MainCharacterPopupIcon::valCharRareCount; ++i)
        icon->m_RareImage[static_cast<size_t>(i)] = "rarity_frame_" + std::to_string(i);
    icon->m_FrameImage = ui::AddImage(*ui::MakeStretched(engine, &root, "Frame"), "rarity_frame_0");
    // The starting picture, which stays for an icon that SpawnIcons does not call Init on.
    icon->m_IconImage =
        ui::AddImage(*ui::MakeRect(engine, &root, "Icon", kCentre, {0, 6}, {178, 178}), "character_unknown");
    icon->m_IconImage->SetPreserveAspect(true);
    icon->m_BuyEnableImage = {icon->m_FrameImage, icon->m_IconImage};
    icon->m_Button = root.AddComponent<engine::Button>();
    icon->m_Button->SetTargetGraphic(icon->m_FrameImage);
    // The lambda holds a bare pointer to the icon, so the connection is kept in the icon and ends
    // with it.
    icon->m_ButtonClicks += icon->m_Button->onClick.AddListener([icon] { icon->OnIconClick(); });

    // Made after the frame and the picture so that it lies over them. Its images pass pointers on,
    // which keeps a locked icon pressable.
    icon->m_Lock = ui::MakeStretched(engine, &root, "Lock");
    ui::AddImage(*ui::MakeRect(engine, icon->m_Lock, "Shade", kCentre, {0, 0}, {190, 230}), "",
                 ui::Pointers::Pass)
        ->SetColor({0.1f, 0.06f, 0.03f, 0.35f});
    ui::AddImage(*ui::MakeRect(engine, icon->m_Lock, "Mark", {0.5f, 0}, {0, 58}, {84, 84}), "lock_icon",
                 ui::Pointers::Pass);
}

MainCharacterPopup* BuildCollection(engine::Engine& engine, engine::GameObject* parent,
                                    engine::AudioSource* sound) {
    auto* popup = menu_ui::MakePopup<MainCharacterPopup>(engine, parent, "MainCharacterPopup", {980, 1640});
    engine::GameObject* frame = popup->m_FrameTransform;
    // SpawnIcons reads this source, the icon root and the template when the popup is initialised;
    // without the last two it makes no icons, without this one the icons have no click sound.
    popup->m_SoundSource = sound;
    popup->m_OpenSound = sound;
    popup->m_TitleText = menu_ui::MakeTitle(engine, frame);
    engine::Button* close =
        menu_ui::MakeCloseButton(engine, frame, "CharacterCloseButton", sound, popup->m_ButtonClicks);
    popup->m_ButtonClicks += close->onClick.AddListener([popup] { popup->OnCloseButtonClick(); });
    popup->m_DefaultButton = close;

    // Made before the icon root, so the panel lies behind the icons.
    ui::AddImage(*ui::MakeRect(engine, frame, "IconPanel", kCentre, {0, 110}, {840, 1000}), "icon_panel",
                 ui::Pointers::Pass);
    // Three cells and two gaps: 3 * 220 + 2 * 40 = 740, which leaves 50 on each side of the 840
    // wide panel.
    const float width = kIconColumns * kIconSize.x + (kIconColumns - 1) * kIconSpacing.x;
    engine::GameObject* root = ui::MakeRect(engine, frame, "IconRoot", kCentre, {0, 110}, {width, 920});
    auto* grid = root->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(kIconSize);
    grid->SetSpacing(kIconSpacing);
    grid->SetPadding({0, 30});
    grid->SetConstraintCount(kIconColumns);
    popup->m_IconRoot = root;
    popup->m_CharacterIconPrefab = engine.templates().Load(kCharacterIconTemplate);

    // Larger than an icon by 21 on each side (262 against 220, 302 against 260), so its rim shows
    // around it. The place given here is temporary: UpdateCharacter moves it under the selected
    // icon.
    engine::GameObject* focus = ui::MakeRect(engine, frame, "Focus", kCentre, {0, 0}, {262, 302});
    ui::AddImage(*focus, "character_focus", ui::Pointers::Pass);
    popup->m_Focus = focus;

    popup->m_GachaButton =
        menu_ui::MakePictureButton(engine, frame, "GachaButton", {0, -530}, {600, 170}, "btn_gacha",
                                   "btn_gacha_pressed", sound, popup->m_ButtonClicks);
    popup->m_ButtonClicks +=
        popup->m_GachaButton->onClick.AddListener([popup] { popup->OnGachaButtonClick(); });
    engine::GameObject* face = ui::MakeStretched(engine, &popup->m_GachaButton->gameObject(), "Face");
    // Anchored to the button's left edge, while the label is shifted 60 right of the middle to
    // make room for the box.
    ui::AddImage(*ui::MakeRect(engine, face, "Box", {0, 0.5f}, {100, 6}, {130, 108}), "gacha_box",
                 ui::Pointers::Pass);
    popup->m_GachaText = ui::AddText(*ui::MakeRect(engine, face, "Label", kCentre, {60, 8}, {360, 100}), 60);
    popup->m_GachaText->SetBold(true);

    // The price under the button: a coin and gachaGold (scene data; nothing changes it later).
    engine::GameObject* cost = ui::MakeRect(engine, frame, "GachaCost", kCentre, {0, -670}, {400, 80});
    ui::AddImage(*ui::MakeRect(engine, cost, "Coin", kCentre, {-90, 0}, {64, 64}), "hud_coin",
                 ui::Pointers::Pass);
    // Left alignment keeps the number next to the coin whatever its length: the text starts at 50
    // - 100 = -50, and the coin ends at -90 + 32 = -58.
    popup->m_GachaCostText = ui::AddText(*ui::MakeRect(engine, cost, "Text", kCentre, {50, 0}, {200, 80}), 52,
                                         engine::HorizontalAlign::Left, menu_ui::kDialogText);
    popup->m_GachaCostText->SetBold(true);
    // Without a data store the price is left unset.
    if (const DataManager* data = DataManager::instance())
        popup->m_GachaCostText->SetText(std::to_string(data->gachaGold()));
    return popup;
}

// One face of the detail's action button: its label, and the price on the buy face.
engine::GameObject* MakeFace(engine::Engine& engine, engine::GameObject* button, const char* name,
                             engine::Text** label) {
    // The label is handed back through the pointer, which is written unchecked and so must not be
    // null.
    engine::GameObject* face = ui::MakeStretched(engine, button, name);
    *label = ui::AddText(*ui::MakeRect(engine, face, "Label", kCentre, {0, 8}, {480, 100}), 56);
    (*label)->SetBold(true);
    return face;
}

MainSkinSelectPopup* BuildDetail(engine::Engine& engine, engine::GameObject* parent,
                                 engine::AudioSource* sound, platform::IDevice* device) {
    auto* popup = menu_ui::MakePopup<MainSkinSelectPopup>(engine, parent, "MainSkinSelectPopup", {900, 1280});
    engine::GameObject* frame = popup->m_FrameTransform;
    popup->m_OpenSound = sound;
    popup->m_Device = device;
    engine::Button* close =
        menu_ui::MakeCloseButton(engine, frame, "SkinCloseButton", sound, popup->m_ButtonClicks);
    popup->m_ButtonClicks += close->onClick.AddListener([popup] { popup->OnCloseButtonClick(); });
    engine::GameObject* iconRoot =
        ui::MakeRect(engine, frame, "CharacterIconRoot", kCentre, {0, 280}, kIconSize);
    // Enlarges the 220 by 260 icon to 330 by 390, the size of the reveal's character, so the
    // picture keeps its size when the detail follows the reveal.
    iconRoot->SetLocalScale({1.5f, 1.5f, 1});
    popup->m_CharacterIconRoot = iconRoot;
    popup->m_CharacterIconPrefab = engine.templates().Load(kCharacterIconTemplate);
    popup->m_NameText = menu_ui::MakeLabel(engine, frame, "Name", kCentre, {0, -60}, {800, 90}, 60);
    popup->m_NameText->SetBold(true);
    popup->m_ExplainText = menu_ui::MakeLabel(engine, frame, "Explain", kCentre, {0, -230}, {780, 230}, 40);

    engine::Button* action =
        ui::MakeWideButton(engine, frame, "SkinActionButton", {0, -480}, {560, 150}, &popup->m_UseText);
    // MakeWideButton takes no sound, unlike the close button's builder, so the click sound is
    // connected here.
    popup->m_ButtonClicks += ui::AddClickSound(*action, sound);
    popup->m_ButtonClicks += action->onClick.AddListener([popup] { popup->OnButtonClick(); });
    popup->m_DefaultButton = action;
    engine::GameObject* button = &action->gameObject();
    popup->m_Use = &popup->m_UseText->gameObject();  // the wide button's own label is the use face
    // The faces are children of the one action button, so a press on whichever is shown reaches
    // the same OnButtonClick.
    popup->m_Donate = MakeFace(engine, button, "Donate", &popup->m_DonateText);
    ui::AddImage(*ui::MakeRect(engine, popup->m_Donate, "Heart", {0, 0.5f}, {70, 8}, {70, 70}), "icon_heart",
                 ui::Pointers::Pass);
    popup->m_Buy = MakeFace(engine, button, "Buy", &popup->m_BuyText);
    // MakeFace centres the label; on this face it moves 80 left to leave room for the coin and the
    // price.
    popup->m_BuyText->gameObject().SetLocalPosition({-80, 8, 0});
    ui::AddImage(*ui::MakeRect(engine, popup->m_Buy, "Coin", kCentre, {80, 8}, {60, 60}), "hud_coin",
                 ui::Pointers::Pass);
    // The price starts where the coin ends: 180 - 70 = 110 and 80 + 30 = 110.
    popup->m_CostText = ui::AddText(*ui::MakeRect(engine, popup->m_Buy, "Cost", kCentre, {180, 8}, {140, 80}),
                                    48, engine::HorizontalAlign::Left);
    return popup;
}

GachaReveal* BuildReveal(engine::Engine& engine, engine::GameObject* parent) {
    engine::Canvas* canvas = ui::MakeCanvas(engine, "GachaReveal", 0, parent);
    engine::GameObject& root = canvas->gameObject();
    auto* reveal = root.AddComponent<GachaReveal>();
    reveal->m_Canvas = canvas;
    reveal->m_IsKeyFocus = false;  // Space and Enter skip it, whatever has the focus
    // The whole screen is the skip button; every picture above it lets the tap through.
    engine::GameObject* backdrop = ui::MakeStretched(engine, &root, "RevealSkipButton");
    // This has to put an Image on the backdrop, since the next statement uses that component
    // without a check.
    engine::Button* skip = ui::AddPlainButton(*backdrop, "");
    backdrop->GetComponent<engine::Image>()->SetColor({0.04f, 0.02f, 0.06f, 0.9f});
    reveal->m_ButtonClicks += skip->onClick.AddListener([reveal] { reveal->Skip(); });

    // The burst is made before the character, so the rays stay behind it.
    reveal->m_Burst = ui::MakeRect(engine, &root, "Burst", kCentre, {0, 120}, {760, 760});
    ui::AddImage(*reveal->m_Burst, "star_burst", ui::Pointers::Pass);
    reveal->m_Box = ui::MakeRect(engine, &root, "Box", kCentre, {0, 60}, {480, 400});
    ui::AddImage(*reveal->m_Box, "gacha_box", ui::Pointers::Pass);
    // Sits 320 lower than the closed box to clear the middle: its top edge is at -260 + 200 = -60,
    // below the character's bottom edge at 160 - 195 = -35.
    reveal->m_BoxOpen = ui::MakeRect(engine, &root, "BoxOpen", kCentre, {0, -260}, {480, 400});
    ui::AddImage(*reveal->m_BoxOpen, "gacha_box_open", ui::Pointers::Pass);
    // The frame and the picture are children of this object, so Animate scales them together.
    reveal->m_Character = ui::MakeRect(engine, &root, "Character", kCentre, {0, 160}, {330, 390});
    reveal->m_CharacterFrame = ui::AddImage(*ui::MakeStretched(engine, reveal->m_Character, "Frame"),
                                            "rarity_frame_0", ui::Pointers::Pass);
    reveal->m_CharacterImage =
        ui::AddImage(*ui::MakeRect(engine, reveal->m_Character, "Picture", kCentre, {0, 8}, {270, 270}), "",
                     ui::Pointers::Pass);
    reveal->m_CharacterImage->SetPreserveAspect(true);
    reveal->m_SkipText = ui::AddText(*ui::MakeRect(engine, &root, "SkipText", {0.5f, 0}, {0, 220}, {900, 80}),
                                     40, engine::HorizontalAlign::Center, {1, 1, 1, 0.8f});
    // Text gets no pass-through setting when it is added, so it is switched off here; otherwise
    // the label could catch taps meant for the skip button.
    reveal->m_SkipText->SetRaycastTarget(false);

    // The roll has its own source because Reveal stops it, and stopping the shared one could cut
    // off a click sound.
    auto* roll = root.AddComponent<engine::AudioSource>();
    roll->SetClip(engine::AudioClip(GachaReveal::valRollSound));
    reveal->m_RollSource = roll;
    return reveal;
}

}  // namespace

void RegisterCharacterIconTemplate(engine::TemplateRegistry& templates) {
    if (!templates.Has(kCharacterIconTemplate)) templates.Register(kCharacterIconTemplate, BuildIcon);
}

CharacterDialogs BuildCharacterDialogs(engine::Engine& engine, engine::GameObject* parent,
                                       engine::AudioSource* sound, platform::IDevice* device) {
    RegisterCharacterIconTemplate(engine.templates());
    CharacterDialogs dialogs;
    dialogs.collection = BuildCollection(engine, parent, sound);
    dialogs.detail = BuildDetail(engine, parent, sound, device);
    dialogs.reveal = BuildReveal(engine, parent);
    // Without this link a draw goes directly to the detail dialog.
    dialogs.collection->m_Reveal = dialogs.reveal;
    return dialogs;
}

}  // namespace vf

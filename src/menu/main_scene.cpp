/*
 * Assembles the menu scene in code. BuildMainScene makes the attract-mode shaft first, because its
 * camera object carries the home screen's sprite digits and its camera is handed to the popups.
 * The home canvas follows, then the popup manager with its dialogs, and last the focus navigator
 * and the controller, which link to the parts made before them. The builders work by filling the
 * components' public fields, and the home screen's click connections are collected in its
 * m_ButtonClicks. Object names matter: StartButton and ShopButton are looked up again by name.
 */
#include "menu/main_scene.h"

#include <functional>
#include <string>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/focus_navigator.h"
#include "framework/popup_manager.h"
#include "framework/scene_music.h"
#include "framework/sprite_number.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "game/game_camera.h"
#include "game/game_manager.h"
#include "game/game_scene.h"
#include "game/shaft_templates.h"
#include "menu/main_background_manager.h"
#include "menu/main_base_ui.h"
#include "menu/main_dialogs.h"
#include "menu/main_manager.h"
#include "services/focus_overlays.h"

namespace vf {

namespace {

constexpr int kDigitSortingOrder = 100;  // in front of the shaft
// Step between neighbouring digits; the meter readout also places its unit sign and its point by
// it.
constexpr float kDigitSpacing = 60;

// The attract-mode shaft: its roots and templates, and the camera rig that descends by itself.
MainBackgroundManager* BuildShaft(engine::Engine& engine, const MainSceneContent& content) {
    const engine::TemplateRegistry& templates = engine.templates();
    engine::GameObject* root = engine.CreateObject("MainBackgroundManager");
    // Everything under this root, the camera and its digits included, inherits this scale, so
    // local positions down there are given in pixels.
    root->SetLocalScale(
        {GameManager::valPixelToMeter, GameManager::valPixelToMeter, GameManager::valPixelToMeter});
    auto* shaft = root->AddComponent<MainBackgroundManager>();
    shaft->m_BGMRoot = engine.CreateObject("BGMRoot", root);
    WireShaftSettings(engine, root, shaft->m_Shaft.m_Settings);
    shaft->m_BGMPrefab = templates.Load(kMenuMusicTemplate);
    // Templates keep the order of the content list, but a path that is left out closes the gap: of
    // A, B and C with no template for B, C ends up at index 1. Indexes into m_TrapPrefab therefore
    // need not match those of trapPatterns.
    for (const std::string& path : content.trapPatterns) {
        // A path without a template was reported when the content loaded; it is left out.
        if (engine::Prefab prefab = templates.Load(path)) shaft->m_TrapPrefab.push_back(prefab);
    }

    // Two objects on purpose: GameCamera sits on the rig and the engine camera on a child, so
    // moving the rig carries the view and whatever hangs from it.
    engine::GameObject* rig = engine.CreateObject("CameraRig", root);
    auto* gameCamera = rig->AddComponent<GameCamera>();
    engine::GameObject* view = engine.CreateObject("MainCamera", rig);
    gameCamera->m_Camera = view->AddComponent<engine::Camera>();
    gameCamera->m_Camera->SetOrthographicSize(content.cameraOrthographicSize);
    gameCamera->m_Camera->SetClearColor({0.08f, 0.07f, 0.06f, 1});
    shaft->m_Camera = gameCamera;
    return shaft;
}

// Makes one sprite renderer on the parent's row. Without a sprite name it starts out bare, as a
// slot for a SpriteNumber to fill; the unit sign and the point pass a fixed sprite and are not put
// into any slot list.
engine::SpriteRenderer* DigitSlot(engine::Engine& engine, engine::GameObject* parent, const std::string& name,
                                  float x, std::string_view sprite = {}) {
    engine::GameObject* o = engine.CreateObject(name, parent);
    o->SetLocalPosition({x, 0, 0});
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->SetSortingOrder(kDigitSortingOrder);
    if (!sprite.empty()) sr->SetSprite(sprite);
    return sr;
}

// Digits ride on the view camera, in pixels from its centre, so they stay put while it descends.
SpriteNumber* MakeGoldDigits(engine::Engine& engine, engine::GameObject* camera) {
    engine::GameObject* o = engine.CreateObject("GoldDigits", camera);
    // The lowest digit stands at this point, as slot 0 has x 0. The other slots run to the left in
    // steps of 60, the tenth at -540, so the number keeps its right end while it grows.
    o->SetLocalPosition({380, 830, 0});
    auto* number = o->AddComponent<SpriteNumber>();
    // Ten slots: gold is a 32-bit count, up to 2147483647.
    for (int i = 0; i < 10; ++i)
        number->m_NumberPiece.emplace_back(
            DigitSlot(engine, o, "Digit" + std::to_string(i), -kDigitSpacing * static_cast<float>(i)));
    return number;
}

// Meters with one decimal: tenths, the point, the whole meters, then the unit sign.
SpriteNumber* MakeMeterDigits(engine::Engine& engine, engine::GameObject* camera) {
    engine::GameObject* o = engine.CreateObject("HighMeterDigits", camera);
    o->SetLocalPosition({320, 720, 0});
    auto* number = o->AddComponent<SpriteNumber>();
    number->m_DecimalCount = 1;
    number->m_MinimumView = 2;
    // The unit sign stands one step right of the tenths and the point 45 pixels left of them.
    // Neither is added to m_NumberPiece, so they take no digit's place.
    DigitSlot(engine, o, "Unit", kDigitSpacing, SpriteNumber::valMeterSprite);
    number->m_NumberPiece.emplace_back(DigitSlot(engine, o, "Digit0", 0));
    DigitSlot(engine, o, "Point", -kDigitSpacing * 0.75f, SpriteNumber::valDotSprite);
    // The point needs half a step of extra room, which shifts the whole meters: the ones are at
    // -90, the tens at -150 and the last slot, i = 7, at -450. Slots must be added from the lowest
    // digit up, since the tenths are already slot 0.
    for (int i = 1; i < 8; ++i) {
        const float x = -kDigitSpacing * (static_cast<float>(i) + 0.5f);
        number->m_NumberPiece.emplace_back(DigitSlot(engine, o, "Digit" + std::to_string(i), x));
    }
    return number;
}

// Makes an icon button placed from the parent's bottom centre, with a label hanging below it. The
// click connection goes into `clicks`, so the caller decides how long it is kept. The label gets
// no wording here; it is returned for the home screen to hold.
engine::Text* MakeMenuButton(engine::Engine& engine, engine::GameObject* parent, engine::Connections& clicks,
                             const char* name, float x, const char* icon, std::function<void()> click) {
    engine::GameObject* o = ui::MakeRect(engine, parent, name, {0.5f, 0}, {x, 250}, {180, 180});
    engine::Button* button = ui::AddButton(*o, icon);
    clicks += button->onClick.AddListener(std::move(click));
    engine::GameObject* label = ui::MakeRect(engine, o, "Label", {0.5f, 0}, {0, -36}, {210, 56});
    return ui::AddText(*label, 32);
}

MainBaseUI* BuildHome(engine::Engine& engine, engine::GameObject* camera, const MainSceneContent& content) {
    engine::Canvas* canvas = ui::MakeCanvas(engine, "MainBaseUI", 0);
    engine::GameObject& root = canvas->gameObject();
    // Added before the children, so each part can be stored in its field as it is made. The click
    // handlers below capture this pointer, and their connections are held by the same component.
    auto* home = root.AddComponent<MainBaseUI>();
    home->m_LeaderBoardID = content.leaderBoardID;
    home->m_SocialPageUrl = content.socialPageUrl;
    home->m_Device = content.device;
    home->m_Tape = content.tape;
    // Both numbers are sprites under the view camera, not canvas elements, so they are not found
    // among root's children.
    home->m_GoldText = MakeGoldDigits(engine, camera);
    home->m_HighMeterText = MakeMeterDigits(engine, camera);
    // The label under the best depth's digits, right-aligned with their unit.
    home->m_BestText = ui::AddText(*ui::MakeRect(engine, &root, "BestLabel", {1, 1}, {-340, -296}, {400, 48}),
                                   36, engine::HorizontalAlign::Right, {0.24f, 0.16f, 0.1f, 1});
    ui::AddImage(*ui::MakeRect(engine, &root, "GoldIcon", {1, 1}, {-80, -130}, {84, 84}), "hud_coin");
    // A dark band under the menu buttons keeps their labels readable over the shaft.
    ui::AddImage(*ui::MakeRect(engine, &root, "ButtonBand", {0.5f, 0}, {0, 175}, {1080, 350}), "",
                 {0.05f, 0.04f, 0.03f, 0.55f})
        ->SetRaycastTarget(false);

    ui::AddImage(*ui::MakeRect(engine, &root, "Logo", {0.5f, 1}, {0, -420}, {640, 300}), "logo")
        ->SetPreserveAspect(true);
    home->m_CharacterImage =
        ui::AddImage(*ui::MakeRect(engine, &root, "Character", {0.5f, 0.5f}, {0, 60}, {420, 420}), "");
    // The character's picture can change shape with the skin, so its box is a limit and the
    // picture keeps its own proportions inside it.
    home->m_CharacterImage->SetPreserveAspect(true);
    home->m_CharacterImage->SetRaycastTarget(false);

    engine::GameObject* start = ui::MakeRect(engine, &root, "StartButton", {0.5f, 0}, {0, 560}, {620, 220});
    home->m_ButtonClicks +=
        ui::AddButton(*start, "menu_btn_start")->onClick.AddListener([home] { home->OnStartButtonClick(); });

    // The five menu buttons stand 210 apart, from -420 to 420. At 180 wide that leaves gaps of 30
    // and puts the outer edges 510 from the middle, inside the band's half width of 540.
    home->m_CharacterText = MakeMenuButton(engine, &root, home->m_ButtonClicks, "CharacterButton", -420,
                                           "icon_characters", [home] { home->OnCharacterSkinButtonClick(); });
    home->m_ShopText = MakeMenuButton(engine, &root, home->m_ButtonClicks, "ShopButton", -210, "icon_shop",
                                      [home] { home->OnShopButtonClick(); });
    home->m_RankText = MakeMenuButton(engine, &root, home->m_ButtonClicks, "RankingButton", 0,
                                      "icon_leaderboard", [home] { home->OnRankButtonClick(); });
    home->m_HomeText = MakeMenuButton(engine, &root, home->m_ButtonClicks, "SocialButton", 210, "icon_social",
                                      [home] { home->OnFacebookButtonClick(); });
    home->m_SettingText = MakeMenuButton(engine, &root, home->m_ButtonClicks, "SettingButton", 420,
                                         "icon_settings", [home] { home->OnSettingButtonClick(); });

    // Watching the best run: a small round button under the best depth, its label under it.
    engine::GameObject* watch =
        ui::MakeRect(engine, &root, "WatchBestButton", {1, 1}, {-140, -400}, {130, 130});
    home->m_ButtonClicks += ui::AddButton(*watch, "icon_replay")->onClick.AddListener([home] {
        home->OnWatchBestRunButtonClick();
    });
    home->m_WatchText = ui::AddText(*ui::MakeRect(engine, watch, "Label", {0.5f, 0}, {0, -30}, {260, 48}), 32,
                                    engine::HorizontalAlign::Center, {0.24f, 0.16f, 0.1f, 1});
    home->m_WatchButton = watch;
    // Hidden from the start; m_WatchButton gives MainBaseUI the object to show when it has a
    // replay to offer.
    watch->SetActive(false);

    // Every button of the home screen clicks as it is pressed.
    ui::AddClickSounds(root, root.AddComponent<engine::AudioSource>(), home->m_ButtonClicks);

    // MakeMenuButton returned the label, so the button is found by the name it was given above.
    // Both places must use the same name, or the badge loses its parent.
    engine::GameObject* shopButton = root.FindChild("ShopButton");
    // The free-gold badge: a coin badge on the shop button's corner and its label above the button.
    home->m_FreeGold = ui::MakeStretched(engine, shopButton, "FreeGold");
    // Badge and pill hang from m_FreeGold, so one object shows or hides them together. They ignore
    // raycasts, so a press on them is left to the shop button they overlap.
    ui::AddImage(*ui::MakeRect(engine, home->m_FreeGold, "Badge", {1, 1}, {-14, -14}, {76, 76}),
                 "badge_free_gold")
        ->SetRaycastTarget(false);
    engine::GameObject* pill = ui::MakeRect(engine, home->m_FreeGold, "Pill", {0.5f, 1}, {0, 36}, {200, 50});
    ui::AddImage(*pill, "", {0.75f, 0.12f, 0.1f, 0.9f})->SetRaycastTarget(false);
    home->m_FreeGoldText = ui::AddText(*ui::MakeStretched(engine, pill, "Label"), 28);
    return home;
}

PopupManager* BuildPopups(engine::Engine& engine, engine::Camera* uiCamera, const MainSceneContent& content) {
    engine::GameObject* o = engine.CreateObject("PopupManager");
    auto* popups = o->AddComponent<PopupManager>();
    popups->m_UICamera = uiCamera;
    // The scale starts at 0, overshoots to 1.08 at time 0.7 and settles at 1 at time 1, which
    // gives the dialogs a small bounce as they open.
    popups->m_PopupOpenScaleCurve =
        engine::AnimationCurve({{0, 0, 0, 2.4f}, {0.7f, 1.08f, 0, 0}, {1, 1, 0, 0}});
    popups->m_PopupCloseScaleCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The order of this list matters: the popup manager initialises the dialogs in it.
    popups->m_InitPopup = BuildMainDialogs(engine, o, content);
    // BuildMainScene gives the focus navigator the result of the same call, so both work from the
    // same overlays.
    popups->m_Overlays = FocusOverlays();
    return popups;
}

}  // namespace

void BuildMainScene(engine::Engine& engine, const MainSceneContent& content) {
    MainBackgroundManager* shaft = BuildShaft(engine, content);
    engine::GameObject& camera = shaft->m_Camera->m_Camera->gameObject();
    MainBaseUI* home = BuildHome(engine, &camera, content);
    PopupManager* popups = BuildPopups(engine, shaft->m_Camera->m_Camera, content);
    auto* focus =
        engine.CreateObject("FocusNavigator", &popups->gameObject())->AddComponent<FocusNavigator>();
    focus->m_PopupManager = popups;
    focus->m_HomeCanvas = home->gameObject().GetComponent<engine::Canvas>();
    // Relies on BuildHome having made an object named StartButton with a Button on it, as the
    // lookup's result is used at once.
    focus->m_HomeDefault = home->gameObject().FindChild("StartButton")->GetComponent<engine::Button>();
    focus->m_Overlays = FocusOverlays();
    auto* manager = engine.CreateObject("MainManager")->AddComponent<MainManager>();
    // MainManager::Start calls Init on this shaft in the menu's first frame, so the shaft's
    // settings, templates and camera have to be in place by then.
    manager->m_BackgroundManager = shaft;
}

}  // namespace vf

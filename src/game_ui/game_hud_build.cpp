// The HUD of a run.
#include <memory>
#include <string>

#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/sprite_number.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "game_ui/game_base_ui.h"
#include "game_ui/game_best_line.h"
#include "game_ui/game_replay_badge.h"
#include "game_ui/game_ui_scene.h"
#include "game_ui/time_change_float.h"

namespace vf {
namespace {

using engine::Vec2;

constexpr Vec2 kDigitSize{52, 72};
constexpr float kDigitSpacing = 50;
constexpr const char* kTimeOverlay = "TimeWarningOverlay";
constexpr const char* kDamagedOverlay = "DamagedOverlay";

engine::AnimationCurve Constant(float length, float value) {
    return engine::AnimationCurve::Linear(0, value, length, value);
}

// The warning overlays: a looping alpha pulse while time is low, a fading flash on a hit.
void BuildWarnings(engine::Engine& e, engine::GameObject* hud, GameBaseUI* ui) {
    engine::GameObject* warnings = ui::MakeStretched(e, hud, "WarningRoot");
    ui::AddImage(*ui::MakeStretched(e, warnings, kTimeOverlay), "warning_time", ui::Pointers::Pass)
        ->SetAlpha(0);
    ui::AddImage(*ui::MakeStretched(e, warnings, kDamagedOverlay), "warning_damaged", ui::Pointers::Pass)
        ->SetAlpha(0);

    auto idle = std::make_shared<engine::AnimationClip>();
    idle->name = "Idle";
    idle->length = 0.1f;
    idle->curves.push_back({kTimeOverlay, engine::AnimatedProperty::Alpha, Constant(0.1f, 0)});
    idle->curves.push_back({kDamagedOverlay, engine::AnimatedProperty::Alpha, Constant(0.1f, 0)});

    auto pulse = std::make_shared<engine::AnimationClip>();
    pulse->name = GameBaseUI::valWarningTimeWarningID;
    pulse->length = 1;
    pulse->curves.push_back(
        {kTimeOverlay, engine::AnimatedProperty::Alpha,
         engine::AnimationCurve({{0, 0.15f, 0, 0}, {0.5f, 0.7f, 0, 0}, {1, 0.15f, 0, 0}})});
    pulse->curves.push_back({kDamagedOverlay, engine::AnimatedProperty::Alpha, Constant(1, 0)});

    auto flash = std::make_shared<engine::AnimationClip>();
    flash->name = GameBaseUI::valWarningDamagedID;
    flash->length = 0.5f;
    flash->loop = false;
    flash->curves.push_back({kDamagedOverlay, engine::AnimatedProperty::Alpha,
                             engine::AnimationCurve({{0, 0.9f, 0, 0}, {0.5f, 0, -1.8f, 0}})});
    flash->curves.push_back({kTimeOverlay, engine::AnimatedProperty::Alpha, Constant(0.5f, 0)});

    auto* animator = warnings->AddComponent<engine::Animator>();
    animator->SetUnscaledTime(true);
    animator->AddState("Idle", idle);
    animator->AddState(GameBaseUI::valWarningTimeWarningID, pulse);
    animator->AddState(GameBaseUI::valWarningDamagedID, flash);
    animator->AddTransition("", GameBaseUI::valWarningDamagedID, GameBaseUI::valWarningDamagedID);
    animator->AddTransition("Idle", GameBaseUI::valWarningTimeWarningID, "",
                            GameBaseUI::valWarningTimeWarningID, true);
    animator->AddTransition(GameBaseUI::valWarningTimeWarningID, "Idle", "",
                            GameBaseUI::valWarningTimeWarningID, false);
    animator->AddTransition(GameBaseUI::valWarningDamagedID, "Idle", "");
    ui->m_WarningAnimator = animator;
}

SpriteNumber* BuildDigits(engine::Engine& e, std::string_view name, engine::GameObject* parent, Vec2 anchor,
                          Vec2 slot0, int slots) {
    auto* number = ui::MakeRect(e, parent, name, anchor, slot0, kDigitSize)->AddComponent<SpriteNumber>();
    number->CreateImageSlots(slots, kDigitSpacing, kDigitSize);
    return number;
}

// Top row: depth at the left, gold, its coin and the pause button at the right; the time bar below.
void BuildTopBar(engine::Engine& e, engine::GameObject* hud, GameBaseUI* ui) {
    const Vec2 topLeft{0, 1};
    const Vec2 topRight{1, 1};
    ui->m_MeterSpriteNumber = BuildDigits(e, "Meter", hud, topLeft, {40 + 4 * kDigitSpacing + 26, -90}, 5);
    ui::AddImage(*ui::MakeRect(e, hud, "MeterUnit", topLeft, {40 + 5 * kDigitSpacing + 22, -90}, {44, 72}),
                 "digit_m", ui::Pointers::Pass);

    // The coin sits just left of the pause button and the gold grows to the left of the coin, so
    // the two stay together whatever the number's width.
    const float coinX = -200;
    ui::AddImage(*ui::MakeRect(e, hud, "GoldCoin", topRight, {coinX, -90}, {64, 64}), "hud_coin",
                 ui::Pointers::Pass);
    ui->m_GoldSpriteNumber =
        BuildDigits(e, "Gold", hud, topRight, {coinX - 32 - 14 - kDigitSpacing / 2, -90}, 5);

    engine::GameObject* pause = ui::MakeRect(e, hud, kHudPauseButton, topRight, {-90, -90}, {120, 120});
    engine::Button* pauseButton = ui::AddButton(*pause, "btn_pause");
    ui->m_ButtonClicks += pauseButton->onClick.AddListener([ui] { ui->OnPauseButtonClick(); });
    ui->m_ButtonClicks += ui::AddClickSound(*pauseButton, ui->m_SoundSource);

    engine::GameObject* frame = ui::MakeRect(e, hud, "TimeBar", {0.5f, 1}, {0, -200}, {700, 56});
    ui::AddImage(*frame, "hud_timebar_frame", ui::Pointers::Pass);
    engine::GameObject* fill = ui::MakeRect(e, frame, "Fill", {0.5f, 0.5f}, {0, 0}, {680, 40});
    ui->m_TimerBar = ui::AddImage(*fill, "hud_timebar_fill", ui::Pointers::Pass);
    ui->m_TimeChange = BuildTimeChangeFloat(e, hud);
}

engine::Button* BuildPadButton(engine::Engine& e, const char* name, engine::GameObject* hud,
                               Vec2 posFromBottomLeft, Vec2 size, std::string_view sprite,
                               Vec2 anchor = {0, 0}) {
    return ui::AddPlainButton(*ui::MakeRect(e, hud, name, anchor, posFromBottomLeft, size), sprite);
}

// Bottom corners, within reach of the thumbs: left and right at the left, jump/grab at the right.
void BuildPad(engine::Engine& e, engine::GameObject* hud, GameBaseUI* ui) {
    ui->m_LeftButtonUpSprite = "btn_left";
    ui->m_LeftButtonDownSprite = "btn_left_held";
    ui->m_RightButtonUpSprite = "btn_right";
    ui->m_RightButtonDownSprite = "btn_right_held";
    ui->m_JumpButtonUpSprite = "btn_jump";
    ui->m_JumpButtonDownSprite = "btn_jump_held";
    ui->m_GrabButtonUpSprite = "btn_grab";
    ui->m_GrabButtonDownSprite = "btn_grab_held";

    engine::Button* left = BuildPadButton(e, kHudLeftButton, hud, {170, 230}, {240, 240}, "btn_left");
    ui->m_ButtonClicks +=
        left->onPointerDown.AddListener([ui](const engine::PointerEvent&) { ui->OnLeftButtonDown(); });
    ui->m_ButtonClicks +=
        left->onPointerUp.AddListener([ui](const engine::PointerEvent&) { ui->OnLeftButtonUp(); });
    ui->m_LeftButtonImage = left->gameObject().GetComponent<engine::Image>();

    engine::Button* right = BuildPadButton(e, kHudRightButton, hud, {430, 230}, {240, 240}, "btn_right");
    ui->m_ButtonClicks +=
        right->onPointerDown.AddListener([ui](const engine::PointerEvent&) { ui->OnRightButtonDown(); });
    ui->m_ButtonClicks +=
        right->onPointerUp.AddListener([ui](const engine::PointerEvent&) { ui->OnRightButtonUp(); });
    ui->m_RightButtonImage = right->gameObject().GetComponent<engine::Image>();
    // A thumb rocks between the arrows without lifting: sliding onto the other arrow steers that way.
    left->SetSlidesOver(true);
    right->SetSlidesOver(true);

    engine::Button* jump =
        BuildPadButton(e, kHudJumpGrabButton, hud, {-190, 250}, {280, 280}, "btn_jump", {1, 0});
    ui->m_ButtonClicks +=
        jump->onPointerDown.AddListener([ui](const engine::PointerEvent&) { ui->OnJumpGrabButtonDown(); });
    ui->m_ButtonClicks +=
        jump->onPointerUp.AddListener([ui](const engine::PointerEvent&) { ui->OnJumpGrabButtonUp(); });
    ui->m_JumpGrabButtonImage = jump->gameObject().GetComponent<engine::Image>();
}

// Dimming masks that leave one area of the screen clear, and one text per page. The masks take no
// pointers: a press anywhere turns the page and still reaches the pad.
void BuildTutorial(engine::Engine& e, engine::GameObject* hud, GameBaseUI* ui) {
    engine::GameObject* root = ui::MakeStretched(e, hud, "Tutorial");
    ui->m_TutorialRoot = root;
    const engine::Color dim{0, 0, 0, 0.6f};
    // 0: the pad clear (bottom 520 px); 1: the top bar clear (top 260 px); 2: everything dimmed.
    struct MaskArea {
        float bottom, top;
    } areas[] = {{520, 1920}, {0, 1660}, {0, 1920}};
    int index = 0;
    for (const MaskArea& a : areas) {
        engine::GameObject* mask = ui::MakeRect(e, root, "Mask" + std::to_string(index++), {0.5f, 0},
                                                {0, a.bottom}, {1080, a.top - a.bottom}, {0.5f, 0});
        ui::AddImage(*mask, "", ui::Pointers::Pass)->SetColor(dim);
        ui->m_Mask.push_back(mask);
    }
    const int pageMasks[] = {0, 0, 0, 2, 1, 1};
    for (int i = 0; i < 6; ++i) {
        engine::Text* text = ui::AddText(
            *ui::MakeRect(e, root, "Page" + std::to_string(i), {0.5f, 0.5f}, {0, 120}, {940, 360}), 50);
        text->SetBold(true);
        ui->m_TutorialText.push_back(text);
        ui->m_Tutorial.push_back({&text->gameObject(), pageMasks[i]});
    }
    root->SetActive(false);
}

// The best-depth line across the whole width, its label above it at the left; under everything else
// of the HUD so the pad and the dialogs stay clear.
// The "replay" badge at the top, under the timer: a dark pill with the word in gold.
void BuildReplayBadge(engine::Engine& e, engine::GameObject* hud) {
    engine::GameObject* holder = ui::MakeStretched(e, hud, "ReplayBadge");
    auto* badge = holder->AddComponent<GameReplayBadge>();
    engine::GameObject* pill = ui::MakeRect(e, holder, "Badge", {0.5f, 1}, {0, -300}, {360, 84});
    ui::AddImage(*pill, "", ui::Pointers::Pass)->SetColor({0.1f, 0.07f, 0.04f, 0.75f});
    badge->m_Text = ui::AddText(*ui::MakeStretched(e, pill, "Label"), 52, engine::HorizontalAlign::Center,
                                {1, 0.84f, 0.3f, 1});
    badge->m_Text->SetBold(true);
    badge->m_Badge = pill;
    pill->SetActive(false);
}

void BuildBestLine(engine::Engine& e, engine::GameObject* hud, engine::Camera* worldCamera) {
    engine::GameObject* holder = ui::MakeStretched(e, hud, "BestDepth");
    auto* best = holder->AddComponent<GameBestLine>();
    best->m_Camera = worldCamera;
    engine::GameObject* line = ui::MakeRect(e, holder, "BestLine", {0.5f, 0}, {0, 0}, {1080, 72});
    best->m_Line = line->GetComponent<engine::RectTransform>();
    const engine::Color gold{1, 0.84f, 0.3f, 1};
    ui::AddImage(*ui::MakeRect(e, line, "Band", {0.5f, 0.5f}, {0, 0}, {1080, 10}), "", ui::Pointers::Pass)
        ->SetColor(gold);
    // A dark plate keeps the label readable on the light stones; it holds a best of five digits on one
    // line in every language.
    engine::GameObject* plate = ui::MakeRect(e, line, "Plate", {0, 0.5f}, {0, 36}, {420, 60}, {0, 0.5f});
    ui::AddImage(*plate, "", ui::Pointers::Pass)->SetColor({0.1f, 0.07f, 0.04f, 0.6f});
    engine::GameObject* label = ui::MakeRect(e, plate, "Label", {0, 0.5f}, {24, 0}, {380, 56}, {0, 0.5f});
    best->m_Label = ui::AddText(*label, 40, engine::HorizontalAlign::Left, gold);
    best->m_Label->SetBold(true);
    line->SetActive(false);
}

}  // namespace

GameBaseUI* BuildGameHud(engine::Engine& e, engine::Camera* uiCamera, engine::Camera* worldCamera) {
    engine::GameObject* hud = e.CreateObject("GameBaseUI");
    auto* canvas = hud->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(0);
    canvas->SetWorldCamera(uiCamera);
    auto* ui = hud->AddComponent<GameBaseUI>();
    ui->m_SoundSource = hud->AddComponent<engine::AudioSource>();
    BuildBestLine(e, hud, worldCamera);
    BuildWarnings(e, hud, ui);
    BuildTopBar(e, hud, ui);
    BuildPad(e, hud, ui);
    BuildTutorial(e, hud, ui);
    BuildReplayBadge(e, hud);
    return ui;
}

}  // namespace vf

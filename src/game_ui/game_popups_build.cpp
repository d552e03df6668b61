// The dialogs of a run and their popup manager.
#include <string>

#include "engine/animation_curve.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/focus_navigator.h"
#include "framework/popup_manager.h"
#include "framework/sprite_number.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "game_ui/game_resume_timer.h"
#include "game_ui/game_retire_popup.h"
#include "game_ui/game_retry_popup.h"
#include "game_ui/game_score_popup.h"
#include "game_ui/game_ui_scene.h"
#include "services/focus_overlays.h"

namespace vf {

namespace {
// Body texts of the dialogs are drawn in the frame's ink on its light panel.
constexpr engine::Color kDialogInk{0.23f, 0.15f, 0.09f, 1};
}  // namespace
namespace {

using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kDigitSize{64, 88};
constexpr float kDigitSpacing = 60;
// Carrying on (playing, watching, retrying) is each dialog's main choice; leaving is the quiet one.
constexpr ui::ButtonStyle kQuiet = ui::ButtonStyle::Quiet;

// A text centred at `pos` in `parent`, in the panel's ink unless told otherwise.
engine::Text* MakeInk(engine::Engine& e, engine::GameObject* parent, const char* name, Vec2 pos, Vec2 size,
                      int fontSize, engine::HorizontalAlign align = engine::HorizontalAlign::Center,
                      engine::Color ink = kDialogInk) {
    return ui::AddText(*ui::MakeRect(e, parent, name, kCentre, pos, size), fontSize, align, ink);
}

// A popup's root: its own canvas, a backdrop that keeps pointers off the HUD (when `blocks`), and
// the frame that scales; gives the frame.
template <class T>
T* MakePopup(engine::Engine& e, const char* name, Vec2 frameSize, bool blocks, engine::GameObject** frame) {
    engine::GameObject* root = e.CreateObject(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    auto* popup = root->AddComponent<T>();
    popup->m_Canvas = canvas;
    if (blocks) ui::AddImage(*ui::MakeStretched(e, root, "Backdrop"), "", {0, 0, 0, 0.55f});
    engine::GameObject* rect = ui::MakeRect(e, root, "Frame", kCentre, {0, 0}, frameSize);
    if (blocks) ui::AddImage(*rect, "dialog_frame");
    popup->m_FrameTransform = rect;
    *frame = rect;
    return popup;
}

GameResumeTimer* BuildResumeTimer(engine::Engine& e) {
    engine::GameObject* frame = nullptr;
    auto* timer = MakePopup<GameResumeTimer>(e, "GameResumeTimer", {240, 300}, false, &frame);
    engine::GameObject** digits[] = {&timer->m_3, &timer->m_2, &timer->m_1};
    const char* sprites[] = {"count_3", "count_2", "count_1"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* digit = ui::MakeRect(e, frame, sprites[i], kCentre, {0, 0}, {240, 300});
        ui::AddImage(*digit, sprites[i], ui::Pointers::Pass);
        *digits[i] = digit;
    }
    return timer;
}

GameRetirePopup* BuildRetirePopup(engine::Engine& e) {
    engine::GameObject* frame = nullptr;
    auto* retire = MakePopup<GameRetirePopup>(e, "GameRetirePopup", {900, 700}, true, &frame);
    retire->m_IsCloseByEscape = true;
    retire->m_ExplainText = MakeInk(e, frame, "Explain", {0, 100}, {780, 300}, 46);
    engine::Button* no =
        ui::MakeWideButton(e, frame, "NoButton", {-185, -200}, {340, 134}, &retire->m_NoText);
    retire->m_ButtonClicks += no->onClick.AddListener([retire] { retire->OnNoButtonClick(); });
    retire->m_DefaultButton = no;
    engine::Button* yes =
        ui::MakeWideButton(e, frame, "YesButton", {185, -200}, {340, 134}, &retire->m_YesText, kQuiet);
    retire->m_ButtonClicks += yes->onClick.AddListener([retire] { retire->OnYesButtonClick(); });
    return retire;
}

GameRetryPopup* BuildRetryPopup(engine::Engine& e) {
    engine::GameObject* frame = nullptr;
    auto* retry = MakePopup<GameRetryPopup>(e, "GameRetryPopup", {900, 900}, true, &frame);
    retry->m_IsCloseByEscape = true;  // Escape declines, as the close button does
    retry->m_ExplainText = MakeInk(e, frame, "Explain", {0, 250}, {780, 260}, 46);
    engine::GameObject* bar = ui::MakeRect(e, frame, "TimeBar", kCentre, {0, 70}, {700, 56});
    ui::AddImage(*bar, "hud_timebar_frame", ui::Pointers::Pass);
    retry->m_TimeBar = ui::AddImage(*ui::MakeRect(e, bar, "Fill", kCentre, {0, 0}, {680, 40}),
                                    "hud_timebar_fill", ui::Pointers::Pass);
    engine::Button* watch =
        ui::MakeWideButton(e, frame, "RetryButton", {0, -110}, {620, 140}, &retry->m_ButtonText);
    retry->m_ButtonClicks += watch->onClick.AddListener([retry] { retry->OnRetryButtonClick(); });
    retry->m_DefaultButton = watch;
    engine::Button* close =
        ui::MakeWideButton(e, frame, "CloseButton", {0, -270}, {620, 140}, &retry->m_CloseText, kQuiet);
    retry->m_ButtonClicks += close->onClick.AddListener([retry] { retry->OnCloseButtonClick(); });
    return retry;
}

SpriteNumber* BuildDigits(engine::Engine& e, const char* name, engine::GameObject* parent, Vec2 slot0,
                          int slots, Vec2 digitSize = kDigitSize, float spacing = kDigitSpacing) {
    auto* number = ui::MakeRect(e, parent, name, kCentre, slot0, digitSize)->AddComponent<SpriteNumber>();
    number->CreateImageSlots(slots, spacing, digitSize);
    return number;
}

// The results, top to bottom inside the frame's panel (y up from the frame's centre): the picture,
// the depth in big digits, the high-score line, the gold with its coin, then the buttons. Numbers
// grow to the left from their last digit, with their unit or coin just right of it.
constexpr float kScorePictureY = 410;
constexpr float kScorePictureSize = 560;
constexpr float kScoreMeterY = 50;
constexpr Vec2 kMeterDigitSize{80, 110};
constexpr float kMeterDigitSpacing = 74;
constexpr float kScoreHighY = -55;
constexpr float kScoreGoldY = -155;
constexpr float kScoreOfferY = -295;
constexpr float kScoreShareY = -450;
constexpr float kScoreLeaveY = -605;
// The deep orange-red of a new record, in the family of the panel's ink.
constexpr engine::Color kRecordInk{0.82f, 0.25f, 0.06f, 1};

void BuildScoreHighScore(engine::Engine& e, engine::GameObject* frame, GameScorePopup* score) {
    engine::GameObject* fresh = ui::MakeRect(e, frame, "NewHighScore", kCentre, {0, kScoreHighY}, {800, 80});
    score->m_NewHighText =
        MakeInk(e, fresh, "Label", {0, 0}, {800, 80}, 56, engine::HorizontalAlign::Center, kRecordInk);
    score->m_NewHighText->SetBold(true);
    score->m_NewHighScore = fresh;

    engine::GameObject* stored = ui::MakeRect(e, frame, "HighScore", kCentre, {0, kScoreHighY}, {800, 80});
    score->m_HighText = MakeInk(e, stored, "Label", {-200, 0}, {380, 80}, 44, engine::HorizontalAlign::Right);
    score->m_HighscoreMeterText =
        MakeInk(e, stored, "Meter", {200, 0}, {380, 80}, 44, engine::HorizontalAlign::Left);
    score->m_HighscoreMeterText->SetBold(true);
    score->m_HighScore = stored;
}

void BuildScoreNumbers(engine::Engine& e, engine::GameObject* frame, GameScorePopup* score) {
    const float meterLast = 20;
    score->m_Meter =
        BuildDigits(e, "Meter", frame, {meterLast, kScoreMeterY}, 6, kMeterDigitSize, kMeterDigitSpacing);
    ui::AddImage(*ui::MakeRect(e, frame, "MeterUnit", kCentre, {meterLast + 80, kScoreMeterY + 2}, {70, 96}),
                 "digit_m", ui::Pointers::Pass);
    const float goldLast = 0;
    score->m_Gold = BuildDigits(e, "Gold", frame, {goldLast, kScoreGoldY}, 6);
    ui::AddImage(*ui::MakeRect(e, frame, "GoldCoin", kCentre, {goldLast + 72, kScoreGoldY}, {72, 72}),
                 "hud_coin", ui::Pointers::Pass);
}

void BuildScoreButtons(engine::Engine& e, engine::GameObject* frame, GameScorePopup* score) {
    score->m_DoubleButton =
        ui::MakeWideButton(e, frame, "DoubleButton", {0, kScoreOfferY}, {700, 140}, &score->m_DoubleText);
    score->m_ButtonClicks +=
        score->m_DoubleButton->onClick.AddListener([score] { score->OnDoubleButtonClick(); });
    score->m_QuadButton =
        ui::MakeWideButton(e, frame, "QuadButton", {0, kScoreOfferY}, {700, 140}, &score->m_QuadText);
    score->m_ButtonClicks +=
        score->m_QuadButton->onClick.AddListener([score] { score->OnDoubleButtonClick(); });
    engine::Button* share = ui::MakeWideButton(e, frame, "ShareButton", {0, kScoreShareY}, {700, 140},
                                               &score->m_ShareButtonText, kQuiet);
    score->m_ButtonClicks += share->onClick.AddListener([score] { score->OnShareButtonClick(); });
    engine::Button* retry =
        ui::MakeWideButton(e, frame, "RetryButton", {-180, kScoreLeaveY}, {340, 140}, &score->m_RetryText);
    score->m_ButtonClicks += retry->onClick.AddListener([score] { score->OnRetryButtonClick(); });
    score->m_DefaultButton = retry;  // another run; the video offer is there to be chosen
    engine::Button* back = ui::MakeWideButton(e, frame, "BackButton", {180, kScoreLeaveY}, {340, 140},
                                              &score->m_BackText, kQuiet);
    score->m_ButtonClicks += back->onClick.AddListener([score] { score->OnBackButtonClick(); });
    // A small round button at the frame's top right corner, its label under it.
    engine::GameObject* watch = ui::MakeRect(e, frame, "WatchBestButton", {1, 1}, {-110, -110}, {130, 130});
    score->m_ButtonClicks +=
        ui::AddButton(*watch, "icon_replay")->onClick.AddListener([score] { score->OnWatchButtonClick(); });
    score->m_WatchText = MakeInk(e, watch, "Label", {0, -88}, {220, 48}, 28, engine::HorizontalAlign::Center);
    score->m_WatchButton = watch;
    watch->SetActive(false);
}

GameScorePopup* BuildScorePopup(engine::Engine& e) {
    engine::GameObject* frame = nullptr;
    auto* score = MakePopup<GameScorePopup>(e, "GameScorePopup", {960, 1560}, true, &frame);
    score->m_IsCloseByEscape = true;  // only retry and back lead on: Escape goes back
    score->m_LeaderBoardID = kLeaderBoardID;
    engine::GameObject* picture = ui::MakeRect(e, frame, "DieImage", kCentre, {0, kScorePictureY},
                                               {kScorePictureSize, kScorePictureSize});
    score->m_DieImage = ui::AddImage(*picture, "", ui::Pointers::Pass);
    // The note holds three lines: a saved picture's whole path wraps onto the second and third.
    engine::GameObject* note =
        ui::MakeRect(e, picture, "ShareNote", {0.5f, 0}, {0, 0}, {kScorePictureSize, 160}, {0.5f, 0});
    ui::AddImage(*note, "", {0, 0, 0, 0.6f})->SetRaycastTarget(false);
    score->m_ShareNoteText = MakeInk(e, note, "Text", {0, 0}, {kScorePictureSize - 30, 150}, 30,
                                     engine::HorizontalAlign::Center, {1, 1, 1, 1});
    note->SetActive(false);
    BuildScoreNumbers(e, frame, score);
    BuildScoreHighScore(e, frame, score);
    BuildScoreButtons(e, frame, score);
    return score;
}

// Opening: an ease-out that overshoots a little before settling at 1. Closing: an ease-in.
engine::AnimationCurve OpenCurve() {
    return engine::AnimationCurve({{0, 0, 0, 3.2f}, {0.7f, 1.08f, 0, 0}, {1, 1, 0, 0}});
}
engine::AnimationCurve CloseCurve() {
    return engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 0}});
}

}  // namespace

PopupManager* BuildGamePopups(engine::Engine& e, engine::Camera* uiCamera, FocusPressWitness* witness) {
    auto* manager = e.CreateObject("PopupManager")->AddComponent<PopupManager>();
    manager->m_UICamera = uiCamera;
    manager->m_PopupOpenScaleCurve = OpenCurve();
    manager->m_PopupCloseScaleCurve = CloseCurve();
    manager->m_InitPopup = {BuildResumeTimer(e), BuildRetirePopup(e), BuildRetryPopup(e), BuildScorePopup(e)};
    manager->m_Overlays = FocusOverlays();
    // The dialogs open with the popup sound and click as they are pressed; the countdown ticks.
    auto* sound = e.CreateObject("UiSound", &manager->gameObject())->AddComponent<engine::AudioSource>();
    for (Popup* popup : manager->m_InitPopup) {
        ui::AddClickSounds(popup->gameObject(), sound, popup->m_ButtonClicks);
        if (auto* countdown = dynamic_cast<GameResumeTimer*>(popup))
            countdown->m_SoundSource = sound;
        else
            popup->m_OpenSound = sound;
    }
    // The dialogs by keyboard and pad; the run itself keeps the arrows and Space.
    auto* focus = e.CreateObject("FocusNavigator", &manager->gameObject())->AddComponent<FocusNavigator>();
    focus->m_PopupManager = manager;
    focus->m_Overlays = FocusOverlays();
    focus->m_Witness = witness;
    return manager;
}

}  // namespace vf

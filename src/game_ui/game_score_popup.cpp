#include "game_ui/game_score_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "data/base_util.h"
#include "data/data_manager.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/sprite_number.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "game/game_camera.h"
#include "game/game_manager.h"
#include "game/run_tape.h"
#include "services/platform_service_manager.h"
#include "services/video_ad_manager.h"

namespace vf {
namespace {

std::string ThreeDecimals(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    return buffer;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void GameScorePopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

std::string GameScorePopup::FormatHighScore(float meter) {
    std::string text = ThreeDecimals(meter);
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    return text + "m";
}

std::string GameScorePopup::FormatShareMeter(float meter) {
    return ThreeDecimals(meter);
}

// Once per run: the gold is banked and the high score kept by the first call only.
void GameScorePopup::Open(float meter, int gold) {
    if (m_IsShown) return;
    m_IsShown = true;
    Popup::Open();
    ShowDieImage();
    gameMeter = meter;
    gameGold = gold;
    if (m_Meter) m_Meter->SetNumber(meter);
    // A replay's results are shown only: nothing is banked and the record stays.
    const GameManager* gm = GameManager::instance();
    if (gm && gm->isReplay()) {
        ShowReplayResults(gold);
        return;
    }
    RecordHighScore(meter);
    SetShown(m_WatchButton, gm && gm->m_Tape && gm->m_Tape->HasBestReplay());
    if (DataManager* data = DataManager::instance()) data->AddGold(gold);
    // Only the shown number counts up: the gold is already banked.
    if (m_Gold) m_Gold->SetNumber(0);
    m_CountUp = StartTask(CountUpGold(0, gold, 0, valGoldShowSpeed));

    // A video that would multiply nothing is not offered.
    const bool quad = random().RangeFloatInclusive(0, 100) < valGoldQuadPersent;
    if (m_DoubleButton) m_DoubleButton->gameObject().SetActive(gold > 0 && !quad);
    if (m_QuadButton) m_QuadButton->gameObject().SetActive(gold > 0 && quad);
}

// The picture of the run's end, fitted to the image's shape; blank when none can be taken.
void GameScorePopup::ShowDieImage() {
    if (!m_DieImage) return;
    std::string sprite;
    const auto* rect = m_DieImage->gameObject().GetComponent<engine::RectTransform>();
    GameCamera* camera = GameCamera::instance();
    if (rect && camera && rect->size().x > 0)
        sprite = camera->GetDieCamSprite(rect->size().y / rect->size().x).name;
    m_DieImage->SetSprite(sprite);
    // The picture is shown as taken; without one, a dark placeholder keeps the layout.
    m_DieImage->SetColor(sprite.empty() ? engine::Color{0.12f, 0.1f, 0.09f, 1} : engine::Color{1, 1, 1, 1});
}

void GameScorePopup::RecordHighScore(float meter) {
    DataManager* data = DataManager::instance();
    const float stored = data ? data->GetHighScore() : 0;
    if (meter > stored) {
        SetShown(m_NewHighScore, true);
        SetShown(m_HighScore, false);
        if (data) data->SetHighScore(meter);
        if (PlatformServiceManager* services = PlatformServiceManager::instance()) {
            services->SetLeaderBoardScore(m_LeaderBoardID, DataManager::GetLeaderBoardScore(meter),
                                          RunReplay());
        }
        return;
    }
    SetShown(m_NewHighScore, false);
    SetShown(m_HighScore, true);
    if (m_HighscoreMeterText) m_HighscoreMeterText->SetText(FormatHighScore(stored));
}

void GameScorePopup::ShowReplayResults(int gold) {
    const DataManager* data = DataManager::instance();
    SetShown(m_NewHighScore, false);
    SetShown(m_HighScore, true);
    if (m_HighscoreMeterText) m_HighscoreMeterText->SetText(FormatHighScore(data ? data->GetHighScore() : 0));
    if (m_Gold) m_Gold->SetNumber(static_cast<float>(gold));
    if (m_DoubleButton) m_DoubleButton->gameObject().SetActive(false);
    if (m_QuadButton) m_QuadButton->gameObject().SetActive(false);
    SetShown(m_WatchButton, false);
}

// The replay of the run that just ended, which proves its score; empty when none was recorded.
std::string GameScorePopup::RunReplay() {
    const GameManager* gm = GameManager::instance();
    if (!gm || !gm->m_Tape || !gm->m_Tape->lastRecording()) return {};
    return EncodeReplay(*gm->m_Tape->lastRecording());
}

bool GameScorePopup::isQuadOffer() const {
    return m_QuadButton && m_QuadButton->gameObject().activeSelf();
}

// --- the reward -------------------------------------------------------------------------------------

// One video at a time: a press while one is asked for (a second finger in the same frame) or
// after the reward is ignored.
void GameScorePopup::OnDoubleButtonClick() {
    VideoAdManager* ads = VideoAdManager::instance();
    // Not once retry or back has answered: the video would play over the scene that follows.
    if (!ads || m_IsVideoAsked || m_IsRewarded || isAnswered()) return;
    m_IsVideoAsked = true;
    engine::Ref<GameScorePopup> self(this);
    const bool started = ads->OpenRewardedVideoAd(
        [self](VideoAdResult result) {
            if (GameScorePopup* popup = self.Get()) popup->OnDoubleAdEnd(result);
        },
        "");
    if (!started) m_IsVideoAsked = false;
}

void GameScorePopup::OnDoubleAdEnd(VideoAdResult result) {
    m_IsVideoAsked = false;
    if (!IsVideoWatched(result) || m_IsRewarded) return;
    m_IsRewarded = true;
    if (DataManager* data = DataManager::instance()) data->AddGold(gameGold * (isQuadOffer() ? 3 : 1));
    ui::PlaySound(m_OpenSound, valRewardSound);
    ShowRewardSpent();
    StopTask(m_CountUp);
    m_CountUp = StartTask(CountUpGold(gameGold, static_cast<double>(gameGold) * (isQuadOffer() ? 4 : 2),
                                      valGoldAddDelay, valGoldAddSpeed));
}

// The paid offer stays in place, faded and no longer pressable, and says it is spent.
void GameScorePopup::ShowRewardSpent() {
    for (engine::Button* button : {m_DoubleButton, m_QuadButton})
        if (button) button->SetInteractable(false);
    ui::SetTranslated(m_DoubleText, "GameScorePopup_RewardSpentText");
    ui::SetTranslated(m_QuadText, "GameScorePopup_RewardSpentText");
}

// On real time: `delay` seconds of waiting, then the shown gold runs linearly from `from` to
// `target` at `speed` (1 / seconds), ticking as it goes.
engine::Task GameScorePopup::CountUpGold(double from, double target, float delay, float speed) {
    float timer = 0;
    bool waiting = delay > 0;
    float sinceTick = valCountTickInterval;
    double shown = from;
    double last = time().realtimeSinceStartup;
    if (m_Gold) m_Gold->SetNumber(from);
    while (target > from) {
        const double now = time().realtimeSinceStartup;
        const auto elapsed = static_cast<float>(now - last);
        last = now;
        if (waiting) {
            timer += elapsed;
            if (timer >= delay) {
                timer = 0;
                waiting = false;
            }
        } else {
            timer += speed * elapsed;
            sinceTick += elapsed;
            const double t = std::clamp(timer, 0.0f, 1.0f);
            const double number = std::floor(from + (target - from) * t);
            if (number != shown && sinceTick >= valCountTickInterval) {
                ui::PlaySound(m_OpenSound, valCountSound);
                sinceTick = 0;
            }
            shown = number;
            if (m_Gold) m_Gold->SetNumber(from + (target - from) * t);
            if (timer >= 1) break;
        }
        co_await engine::NextFrame{};
    }
    if (m_Gold) m_Gold->SetNumber(target);
}

// --- share, retry, back ---------------------------------------------------------------------------

void GameScorePopup::OnShareButtonClick() {
    if (m_ShareText.empty()) return;
    const int index = random().RangeIntExclusive(0, static_cast<int>(m_ShareText.size()));
    const std::string text =
        FormatPlaceholder(m_ShareText[static_cast<size_t>(index)], FormatShareMeter(gameMeter));
    m_LastShareText = text;
    BaseUtil* util = BaseUtil::instance();
    if (!util) return;
    util->SNSScreenshotShare("", text, valScreenshotFolder);
    StopTask(m_ShareNote);
    m_ShareNote = StartTask(ShowShareNote());
}

// Once the share is done: the file the picture was written to, or that none could be.
engine::Task GameScorePopup::ShowShareNote() {
    SetShown(m_ShareNoteText ? m_ShareNoteText->gameObject().parent() : nullptr, false);
    BaseUtil* util = BaseUtil::instance();
    while (util && util->shareStatus() == BaseUtil::ShareStatus::Running) co_await engine::NextFrame{};
    if (!util || !m_ShareNoteText) co_return;
    const std::string& path = util->savedPicturePath();
    m_ShareNoteText->SetText(path.empty()
                                 ? ui::Translate("GameScorePopup_ShareFailedText")
                                 : FormatPlaceholder(ui::Translate("GameScorePopup_ShareSavedText"), path));
    m_ShareNoteText->SetLanguage(ui::CurrentTextLanguage());
    SetShown(m_ShareNoteText->gameObject().parent(), true);
}

// Retry and back answer the dialog: the first press while it is fully open leaves the scene. Not
// while a video asked for the reward is on its way (a second finger in the frame of the video
// button): its reward comes to this dialog.
void GameScorePopup::OnRetryButtonClick() {
    if (m_IsVideoAsked || !TakeAnswer()) return;
    if (GameManager* gm = GameManager::instance()) gm->ScorePopupRetryButtonClick();
}

void GameScorePopup::OnBackButtonClick() {
    if (m_IsVideoAsked || !TakeAnswer()) return;
    if (GameManager* gm = GameManager::instance()) gm->ScorePopupBackButtonClick();
}

// An answer like retry: the scene is played again, by the best run's replay.
void GameScorePopup::OnWatchButtonClick() {
    GameManager* gm = GameManager::instance();
    if (!gm || !gm->m_Tape || isOpening() || isClosing() || isAnswered() || m_IsVideoAsked) return;
    if (!gm->m_Tape->PlayBestReplay()) return;
    if (!TakeAnswer()) {
        gm->m_Tape->StopPlayback();
        return;
    }
    gm->ScorePopupRetryButtonClick();
}

void GameScorePopup::CloseByESC() {
    if (!m_IsVideoAsked) OnBackButtonClick();
}

void GameScorePopup::UpdateLanguage() {
    ui::SetTranslated(m_NewHighText, "GameScorePopup_NewHighText");
    ui::SetTranslated(m_HighText, "GameScorePopup_HighText");
    ui::SetTranslated(m_DoubleText, "GameScorePopup_DoubleText");
    ui::SetTranslated(m_QuadText, "GameScorePopup_QuadText");
    if (m_IsRewarded) ShowRewardSpent();
    ui::SetTranslated(m_ShareButtonText, "GameScorePopup_ShareButtonText");
    ui::SetTranslated(m_RetryText, "GameScorePopup_RetryText");
    ui::SetTranslated(m_BackText, "GameScorePopup_BackText");
    ui::SetTranslated(m_WatchText, "GameScorePopup_WatchBestText");
    m_ShareTitle.assign(valShareTitleCount, {});
    for (int i = 0; i < valShareTitleCount; ++i) {
        m_ShareTitle[static_cast<size_t>(i)] =
            ui::Translate("GameScorePopup_ShareTitle_" + std::to_string(i));
    }
    m_ShareText.assign(valShareTextCount, {});
    for (int i = 0; i < valShareTextCount; ++i) {
        m_ShareText[static_cast<size_t>(i)] = ui::Translate("GameScorePopup_ShareText_" + std::to_string(i));
    }
}

}  // namespace vf

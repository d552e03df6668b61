#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/popup.h"

namespace vf {

class SpriteNumber;
enum class VideoAdResult;

// The results of a run: the picture of its end, the meter and the gold, the high score (stored and
// submitted when beaten), the banked gold counted up, one doubled or quadrupled reward for a video
// with a count-up (not offered for a run without gold; shown spent once paid), share, retry and back
// to the menu.
class GameScorePopup : public Popup {
public:
    static constexpr float valGoldQuadPersent = 33.3f;
    static constexpr int valShareTitleCount = 1;
    static constexpr int valShareTextCount = 1;
    static constexpr float valGoldAddDelay = 1;
    static constexpr float valGoldAddSpeed = 2;
    // The run's gold counts up from 0 as the results open, in 1 / valGoldShowSpeed seconds, with
    // a tick at most every valCountTickInterval seconds while the shown number changes.
    static constexpr float valGoldShowSpeed = 1.5f;
    static constexpr float valCountTickInterval = 0.07f;
    static constexpr const char* valCountSound = "score_count";
    static constexpr const char* valRewardSound = "reward";
    static constexpr const char* valScreenshotFolder = "vinefall";

    static GameScorePopup* instance() { return s_instance.Get(); }

    // Scene settings
    SpriteNumber* m_Meter = nullptr;
    SpriteNumber* m_Gold = nullptr;
    engine::GameObject* m_NewHighScore = nullptr;
    engine::GameObject* m_HighScore = nullptr;
    engine::Text* m_HighscoreMeterText = nullptr;
    engine::Button* m_DoubleButton = nullptr;
    engine::Button* m_QuadButton = nullptr;
    engine::Image* m_DieImage = nullptr;
    std::vector<std::string> m_ShareTitle;
    std::vector<std::string> m_ShareText;
    engine::Text* m_NewHighText = nullptr;
    engine::Text* m_HighText = nullptr;
    // Button labels
    engine::Text* m_DoubleText = nullptr;
    engine::Text* m_QuadText = nullptr;
    engine::Text* m_ShareButtonText = nullptr;
    engine::Text* m_RetryText = nullptr;
    engine::Text* m_BackText = nullptr;
    engine::GameObject* m_WatchButton = nullptr;  // shown when a best run's replay is kept
    engine::Text* m_WatchText = nullptr;
    // Where a shared picture went, on a strip across the foot of the picture (hidden till a share).
    engine::Text* m_ShareNoteText = nullptr;
    std::string m_LeaderBoardID;

    float gameMeter = 0;
    int32_t gameGold = 0;

    void Init(engine::Camera* uiCamera) override;
    using Popup::Open;
    void Open(float meter, int gold);
    void OnDoubleButtonClick();
    void OnDoubleAdEnd(VideoAdResult result);
    void OnShareButtonClick();
    void OnRetryButtonClick();
    void OnBackButtonClick();
    // Plays the best run's replay in the game scene.
    void OnWatchButtonClick();
    // Escape leads back to the menu as the back button does, but not while a reward video plays.
    void CloseByESC() override;
    void UpdateLanguage() override;

    // The stored high score as the dialog writes it: three decimals, no digit before the point
    // below 1 (0.5 -> ".500m").
    static std::string FormatHighScore(float meter);
    // A meter for the share text: three decimals, at least one digit before the point ("0.500").
    static std::string FormatShareMeter(float meter);
    // The text last handed to the share (empty before the first share).
    const std::string& lastShareText() const { return m_LastShareText; }
    bool isCountingUp() const { return IsTaskRunning(m_CountUp); }
    bool isRewarded() const { return m_IsRewarded; }

private:
    bool isQuadOffer() const;
    engine::Task CountUpGold(double from, double target, float delay, float speed);
    void ShowRewardSpent();
    engine::Task ShowShareNote();
    void ShowDieImage();
    void RecordHighScore(float meter);
    // The results of a replay's run: its meter and gold, the stored best, no offers.
    void ShowReplayResults(int gold);
    static std::string RunReplay();

    engine::TaskHandle m_CountUp;
    engine::TaskHandle m_ShareNote;
    std::string m_LastShareText;
    bool m_IsShown = false;       // opened for this run (the gold is banked)
    bool m_IsVideoAsked = false;  // a reward video is on its way
    bool m_IsRewarded = false;
    static inline engine::Ref<GameScorePopup> s_instance;
};

}  // namespace vf

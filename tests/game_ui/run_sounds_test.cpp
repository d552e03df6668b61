// Which sound each action of the run's interface plays, as the audio layer records it.
#include <algorithm>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "engine/audio_source.h"
#include "engine/ui/button.h"
#include "game_ui/game_score_popup.h"
#include "game_ui/run_ui_fixture.h"
#include "services/video_ad_manager.h"

namespace {

class RunSounds : public RunUiFixture {
protected:
    engine::AudioSource* DialogSound() const { return retire()->m_OpenSound; }
    // The clips `source` played while `act` ran.
    template <class Act>
    std::vector<std::string> Played(engine::AudioSource* source, Act act) {
        std::vector<std::string> clips;
        int seen = source->playCount();
        act([&] {
            if (source->playCount() != seen) clips.push_back(source->lastPlayed());
            seen = source->playCount();
        });
        return clips;
    }
};

TEST_F(RunSounds, PauseClicksTheRetireDialogOpensWithThePopupSoundAndItsButtonsClick) {
    ASSERT_NE(DialogSound(), nullptr);
    ASSERT_EQ(ui->m_SoundSource->playCount(), 0);
    TapPause();
    EXPECT_EQ(ui->m_SoundSource->lastPlayed(), "ui_click");
    EXPECT_EQ(DialogSound()->playCount(), 1);
    EXPECT_EQ(DialogSound()->lastPlayed(), "ui_popup");
    Press(retire(), "NoButton");
    EXPECT_EQ(DialogSound()->lastPlayed(), "ui_click");
    EXPECT_EQ(DialogSound()->playCount(), 2);
}

TEST_F(RunSounds, TheResumeCountdownTicksThreeTimesThenSaysGo) {
    TapPause();
    const std::vector<std::string> clips = Played(DialogSound(), [&](auto note) {
        Press(retire(), "NoButton");
        note();
        for (int i = 0; i < 4 * 60 && !gm->m_IsStarted; ++i) {
            Step();
            note();
        }
        StepSeconds(3.5);
        note();
    });
    EXPECT_EQ(clips.front(), "ui_click");
    // Each step notes at most one clip, and the ticks are a second apart.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "countdown_tick"), 3);
    EXPECT_EQ(clips.back(), "countdown_go");
    EXPECT_FALSE(Paused());
}

TEST_F(RunSounds, TheResultsTickAsTheGoldCountsUpAndAPaidRewardSoundsBeforeItsCount) {
    gm->m_Gold = 40;
    auto stepNoting = [&](auto note, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Step();
            note();
        }
    };
    const std::vector<std::string> opening = Played(DialogSound(), [&](auto note) {
        gm->OpenScorePopup();
        note();
        stepNoting(note, 1.5);
    });
    ASSERT_FALSE(opening.empty());
    EXPECT_EQ(opening.front(), "ui_popup");
    const auto ticks = std::count(opening.begin(), opening.end(), "score_count");
    EXPECT_GE(ticks, 3) << "the count is heard";
    EXPECT_LE(ticks, 12) << "but not on every frame";

    results()->m_DoubleButton->gameObject().SetActive(true);
    results()->m_QuadButton->gameObject().SetActive(false);
    services.SetReady(vf::VideoAdManager::valRewardedVideoID, true);
    const std::vector<std::string> reward = Played(DialogSound(), [&](auto note) {
        Tap(&results()->m_DoubleButton->gameObject());
        note();
        services.EndAd(vf::VideoAdResult::Finished);
        note();
        stepNoting(note, 2);
    });
    ASSERT_GE(reward.size(), 3u);
    EXPECT_EQ(reward[0], "ui_click");
    EXPECT_EQ(reward[1], "reward");
    EXPECT_GE(std::count(reward.begin(), reward.end(), "score_count"), 3);
}

TEST_F(RunSounds, LowTimeWarnsOnceAsItBeginsAndSoundEffectsOffSilencesAll) {
    ui->SetTimer(0.5f, false);
    ui->SetTimer(0.15f, true);
    ui->SetTimer(0.14f, true);
    ui->SetTimer(0.13f, true);
    EXPECT_EQ(ui->m_SoundSource->playCount(), 1);
    EXPECT_EQ(ui->m_SoundSource->lastPlayed(), "warning");
    ui->SetTimer(0.5f, false);
    data->settingSE(false);
    ui->SetTimer(0.1f, true);
    TapPause();
    EXPECT_EQ(ui->m_SoundSource->playCount(), 1);
    EXPECT_EQ(DialogSound()->playCount(), 0);
}

}  // namespace

// Which sound each action of the run's interface plays, as the audio layer records it.
#include <algorithm>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "engine/audio_source.h"
#include "game_ui/run_ui_fixture.h"

namespace {

class RunSounds : public RunUiFixture {
protected:
    engine::AudioSource* DialogSound() const { return retire()->m_OpenSound; }
    // The clips `source` played while `act` ran.
    template <class Act>
    std::vector<std::string> Played(engine::AudioSource* source, Act act) {
        std::vector<std::string> clips;
        int seen = source->playCount();
        // The callback compares play counts and keeps only the last clip, so two sounds between
        // two calls would be recorded as one. `act` therefore has to call it after each step that
        // may play something.
        act([&] {
            if (source->playCount() != seen) clips.push_back(source->lastPlayed());
            seen = source->playCount();
        });
        return clips;
    }
};

// The HUD and the dialog have separate sources: the pause click plays on the HUD's, the popup
// sound and the button click on the dialog's. A tap takes effect as it is fed, so no step is
// needed before the checks.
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
        // At most 240 steps, or four seconds, so the loop ends even if the run never starts.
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

TEST_F(RunSounds, LowTimeWarnsOnceAsItBeginsAndSoundEffectsOffSilencesAll) {
    ui->SetTimer(0.5f, false);
    ui->SetTimer(0.15f, true);
    ui->SetTimer(0.14f, true);
    ui->SetTimer(0.13f, true);
    EXPECT_EQ(ui->m_SoundSource->playCount(), 1);
    EXPECT_EQ(ui->m_SoundSource->lastPlayed(), "warning");
    // Ends the low time, so the 0.1 below would begin a new one and warn again if sound effects
    // were on.
    ui->SetTimer(0.5f, false);
    data->settingSE(false);
    ui->SetTimer(0.1f, true);
    TapPause();
    EXPECT_EQ(ui->m_SoundSource->playCount(), 1);
    EXPECT_EQ(DialogSound()->playCount(), 0);
}

}  // namespace

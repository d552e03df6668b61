/*
 * Drives AudioSource components through an engine that has either no AudioSystem or a silent one.
 * Each test writes its WAV files first, then starts the system, points it at the folder and
 * attaches it with SetAudio. The system is local to the test while the engine belongs to the
 * fixture, so it is detached before the test returns.
 */
#include "engine/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio_system.h"
#include "engine/audio_test_fixture.h"
#include "engine/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

// What a source reports for the playback asked of it, where nothing can be heard: a loop plays
// until stopped, a clip played once is over; a music source's loop is the current track.
class AudioSourceTest : public EngineFixture {
protected:
    static engine::AudioConfig SilentConfig() {
        engine::AudioConfig config;
        config.silent = true;
        return config;
    }
    engine::AudioSource* MakeSource(bool music, bool loop) {
        // Held until the function returns, so the clip, music and loop settings fall in the same
        // Construction scope as AddComponent.
        engine::Engine::Construction construction(engine);
        auto* source = engine.CreateObject("Source")->AddComponent<engine::AudioSource>();
        source->SetClip(engine::AudioClip("tone"));
        source->SetMusic(music);
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(AudioSourceTest, PlaybackStateWithoutAndWithASilentAudioSystem) {
    vf::test::TempFolder folder;
    engine::audio_test::WriteSineWav(folder.File("tone.wav"), 2205, 22050);
    // Declared after the folder, so it is destroyed before the folder is.
    engine::AudioSystem silent;
    ASSERT_TRUE(silent.Init(SilentConfig()));
    silent.SetSoundFolder(folder.path());

    struct Case {
        const char* name;
        bool withSystem, music, loop, playingAfterPlay;
    };
    for (const Case& c : {Case{"no system, loop", false, false, true, true},
                          Case{"no system, once", false, false, false, false},
                          Case{"silent, music loop", true, true, true, true},
                          Case{"silent, voice loop", true, false, true, true},
                          Case{"silent, voice once", true, false, false, false}}) {
        engine.SetAudio(c.withSystem ? &silent : nullptr);
        engine::AudioSource* source = MakeSource(c.music, c.loop);
        EXPECT_FALSE(source->isPlaying()) << c.name;
        source->Play();
        EXPECT_EQ(source->isPlaying(), c.playingAfterPlay) << c.name;
        source->Stop();
        EXPECT_FALSE(source->isPlaying()) << c.name;
        if (c.music) {
            EXPECT_FALSE(silent.CurrentMusic().IsValid()) << c.name;
        }
        // The object goes and a step runs while this row's audio setting is still attached; the
        // next row may swap it.
        engine.Destroy(&source->gameObject());
        Step();
    }
    engine.SetAudio(nullptr);
}

TEST_F(AudioSourceTest, StoppingAnOlderMusicSourceLeavesTheNewTrackPlaying) {
    vf::test::TempFolder folder;
    engine::audio_test::WriteSineWav(folder.File("tone.wav"), 2205, 22050);
    engine::audio_test::WriteSineWav(folder.File("other.wav"), 2205, 22050);
    engine::AudioSystem silent;
    ASSERT_TRUE(silent.Init(SilentConfig()));
    silent.SetSoundFolder(folder.path());
    engine.SetAudio(&silent);
    engine::AudioSource* old = MakeSource(true, true);
    engine::AudioSource* next = MakeSource(true, true);
    // MakeSource gives both sources "tone"; a different clip makes the two tracks distinguishable.
    next->SetClip(engine::AudioClip("other"));
    old->Play();
    next->Play();
    EXPECT_FALSE(old->isPlaying());
    old->Stop();
    EXPECT_TRUE(next->isPlaying());
    // Shutdown comes before detaching, while the system is still alive and next is still playing
    // on it.
    engine.Shutdown();
    engine.SetAudio(nullptr);
}

}  // namespace

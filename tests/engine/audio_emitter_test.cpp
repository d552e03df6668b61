#include "engine/audio_emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/audio_system.h"
#include "engine/audio_test_fixture.h"

namespace engine {
namespace {

using audio_test::AudioTest;

// The mixer's channels show what an emitter left playing: a looping voice can only get a
// channel that nothing else loops on, and a new voice takes the lowest free channel.

TEST_F(AudioTest, EmitterRestartKeepsOneVoice) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(false, 2)));
    const ClipId clip = audio.LoadClip(m_long);
    AudioEmitter emitter(audio);
    emitter.SetClip(clip);
    emitter.SetLoop(true);
    emitter.Play();
    emitter.Play();
    EXPECT_TRUE(emitter.IsPlaying());
    EXPECT_TRUE(audio.Play(clip, 1.0f, true).IsValid());  // the first loop was stopped

    emitter.Stop();
    EXPECT_FALSE(emitter.IsPlaying());
}

TEST_F(AudioTest, DestroyedEmitterStopsItsLoop) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(false, 1)));
    const ClipId clip = audio.LoadClip(m_long);
    {
        AudioEmitter emitter(audio);
        emitter.SetClip(clip);
        emitter.SetLoop(true);
        emitter.Play();
        ASSERT_TRUE(emitter.IsPlaying());
    }
    EXPECT_TRUE(audio.Play(clip, 1.0f, true).IsValid());
}

TEST_F(AudioTest, EmitterStopLeavesPlayOnceVoices) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(false, 2)));
    const ClipId clip = audio.LoadClip(m_long);
    AudioEmitter emitter(audio);
    emitter.PlayOnce(clip);  // channel 0
    emitter.SetClip(clip);
    emitter.Play();  // channel 1
    emitter.Stop();
    EXPECT_EQ(audio.Play(clip, 1.0f, false).channel, 1u);  // channel 0 is still busy
}

TEST_F(AudioTest, EmitterVolumeIsClampedAndKept) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(true)));
    AudioEmitter emitter(audio);
    for (const auto& [asked, kept] : {std::pair{0.25f, 0.25f}, {3.0f, 1.0f}, {-1.0f, 0.0f}}) {
        emitter.SetVolume(asked);
        EXPECT_EQ(emitter.Volume(), kept);
    }
    emitter.SetVolume(std::nanf(""));
    EXPECT_EQ(emitter.Volume(), 0.0f);
}

}  // namespace
}  // namespace engine

#include "engine/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio_system.h"
#include "engine/audio_test_fixture.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {
namespace {

// An engine whose sound folder is the audio fixture's folder (short.wav, long.wav, corrupt.wav).
class AudioSourceTest : public audio_test::AudioTest {
protected:
    AudioSystem audio;  // declared before the engine: it outlives every source
    FakeClock clock;
    Engine engine{clock};

    void SetUp() override {
        AudioTest::SetUp();
        engine.SetAudioFolder(m_dir.string());
    }

    void Frame() {
        clock.Advance(1.0 / 60.0);
        engine.RunFrame();
    }

    AudioSource* Source(const char* clip, bool loop) {
        GameObject* o = engine.CreateObject("speaker");
        auto* source = o->AddComponent<AudioSource>();
        source->SetClip(AudioClip(clip));
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(AudioSourceTest, WithoutAnAudioSystemPlaysAreCountedAndNothingPlays) {
    AudioSource* source = Source("jump", false);
    source->Play();
    source->PlayOneShot(AudioClip("land"), 0.5f);
    source->PlayOneShot(AudioClip());  // no clip: not a play
    EXPECT_EQ(source->playCount(), 2);
    EXPECT_EQ(source->lastPlayed(), "land");
    EXPECT_FALSE(source->isPlaying());
    source->Stop();

    source->SetClip(AudioClip());
    source->Play();
    EXPECT_EQ(source->playCount(), 2);

    source->SetVolume(2.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(std::nanf(""));
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioSourceTest, SilentSystemPlaysWithoutErrorAndReportsAMissingClipOnce) {
    ASSERT_TRUE(audio.Init(Config(true)));
    engine.SetAudio(&audio);
    AudioSource* source = Source("short", true);
    source->Play();
    source->PlayOneShot(AudioClip("long"));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(source->isPlaying());  // silent: nothing is audible

    source->SetClip(AudioClip("missing"));
    source->Play();
    source->Play();
    EXPECT_EQ(MessagesNaming(Path("missing.wav")), 1);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(source->playCount(), 4);
    EXPECT_EQ(source->lastPlayed(), "missing");
}

TEST_F(AudioSourceTest, TrackedVoiceStopsOnStopDisableAndDestroy) {
    // One mixer channel: a loop left running would leave no room for any other sound.
    ASSERT_TRUE(audio.Init(Config(false, 1)));
    ASSERT_TRUE(audio.IsDeviceOpen());
    engine.SetAudio(&audio);
    AudioSource* source = Source("long", true);
    GameObject& speaker = source->gameObject();
    AudioSource* other = Source("long", true);

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->Play();  // a restart stops the previous voice first
    EXPECT_TRUE(source->isPlaying());
    speaker.SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    other->Play();
    EXPECT_TRUE(other->isPlaying());
    other->Stop();

    speaker.SetActive(true);
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    engine.Destroy(&speaker);
    Frame();
    other->Play();
    EXPECT_TRUE(other->isPlaying());
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace
}  // namespace engine

/*
 * Exercises AudioSystem from loading to playback, first with a device opened through SDL and then
 * in silent mode. Each test builds its own system from Config, whose first argument selects silent
 * mode and whose second sets the channel count. Loading yields ids, Play turns a clip id into a
 * voice id, and later calls go through that voice id, so much of the checking is about which ids
 * stay valid. Update takes the time from the caller, which lets the reopening tests step through
 * seconds without waiting. Logged messages collect in m_messages and are counted.
 */
#include "engine/audio_system.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_test_fixture.h"

namespace engine {
namespace {

using audio_test::AudioTest;

// --- with a device (SDL's dummy driver) ------------------------------------------

TEST_F(AudioTest, LoadingCachesByPath) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(false)));
    ASSERT_TRUE(audio.IsDeviceOpen());

    const ClipId shortClip = audio.LoadClip(m_short);
    const ClipId longClip = audio.LoadClip(m_long);
    EXPECT_TRUE(shortClip.IsValid());
    EXPECT_TRUE(longClip.IsValid());
    EXPECT_NE(shortClip, longClip);
    EXPECT_EQ(audio.LoadClip(m_short), shortClip);

    // The long file was already loaded as a clip. Loading it as music gives an id of another type,
    // and repeating that call has to return the same one.
    const MusicId music = audio.LoadMusic(m_long);
    EXPECT_TRUE(music.IsValid());
    EXPECT_EQ(audio.LoadMusic(m_long), music);
    EXPECT_TRUE(m_messages.empty());
}

// Names are looked up in the folder and with the file type set when they are asked for.
TEST_F(AudioTest, NamedSoundsAreTheFilesOfTheFolderSetWhenAsked) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(false)));
    audio.SetSoundFolder(m_dir.string());
    const ClipId byName = audio.LoadNamedClip("short");
    // A name and the full path of its file lead to the same id, so the two ways of loading share
    // one entry.
    EXPECT_EQ(byName, audio.LoadClip(m_short));
    EXPECT_EQ(audio.LoadNamedClip("short"), byName);
    EXPECT_EQ(audio.LoadNamedMusic("long"), audio.LoadMusic(m_long));
    audio.SetSoundFileExtension(".ogg");  // there are none
    // "short" has been loaded by now, yet the lookup has to fail: an earlier result must not be
    // returned for a name once the file type or the folder has changed.
    EXPECT_FALSE(audio.LoadNamedClip("short").IsValid());
    audio.SetSoundFileExtension(".wav");
    audio.SetSoundFolder((m_dir / "empty").string());
    EXPECT_FALSE(audio.LoadNamedClip("short").IsValid());
    EXPECT_FALSE(audio.LoadNamedMusic("long").IsValid());
    audio.SetSoundFolder(m_dir.string());
    EXPECT_EQ(audio.LoadNamedClip("short"), byName);
}

// One load to try, with the mode it runs in and whether the loader should hand out a valid id.
struct BadFileCase {
    const char* name;
    bool silent;
    bool music;
    const char* file;  // under the test folder
    bool validId;      // silent mode does not decode, so a damaged file is only found with a device
};

TEST_F(AudioTest, UnreadableFilesGiveInvalidIdsAndOneMessageNamingTheFile) {
    const BadFileCase cases[] = {
        {"missing clip", false, false, "missing.wav", false},
        {"corrupt clip", false, false, "corrupt.wav", false},
        {"missing music", false, true, "missing.wav", false},
        {"corrupt music", false, true, "corrupt.wav", false},
        {"silent: missing clip", true, false, "missing.wav", false},
        {"silent: missing music", true, true, "missing.wav", false},
        {"silent: corrupt clip is not decoded", true, false, "corrupt.wav", true},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        AudioSystem audio;
        audio.Init(Config(c.silent));
        const std::string path = Path(c.file);
        // The second attempt has to give the same answer as the first without logging again, which
        // is why one message is expected below for two failed loads.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool valid = c.music ? audio.LoadMusic(path).IsValid() : audio.LoadClip(path).IsValid();
            EXPECT_EQ(valid, c.validId);
        }
        // The two counts together say that the only message logged is the one naming this file.
        EXPECT_EQ(MessagesNaming(path), c.validId ? 0 : 1);
        EXPECT_EQ(m_messages.size(), c.validId ? 0u : 1u);
    }
}

TEST_F(AudioTest, InvalidIdsAreIgnored) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(false)));
    // Three kinds of bad clip id follow: one returned by a failed load, a default one, and a
    // number that no load has returned.
    const ClipId missing = audio.LoadClip(Path("missing.wav"));
    EXPECT_FALSE(audio.Play(missing, 1.0f, false).IsValid());
    EXPECT_FALSE(audio.Play(ClipId{}, 1.0f, false).IsValid());
    EXPECT_FALSE(audio.Play(ClipId{999}, 1.0f, false).IsValid());
    audio.Stop(VoiceId{});
    audio.SetVolume(VoiceId{3, 42}, 0.5f);
    EXPECT_FALSE(audio.IsPlaying(VoiceId{3, 42}));
    audio.PlayMusic(MusicId{999}, true, 1.0f);
    EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(AudioTest, StaleVoiceIdLeavesTheNewSoundOnItsChannelAlone) {
    AudioSystem audio;
    // With a single channel the second voice must land where the first one was. The two ids then
    // share a channel number, and the rest of the id has to tell them apart.
    ASSERT_TRUE(audio.Init(Config(false, 1)));
    const ClipId clip = audio.LoadClip(m_long);

    const VoiceId first = audio.Play(clip, 1.0f, false);
    ASSERT_TRUE(audio.IsPlaying(first));
    audio.Stop(first);
    EXPECT_FALSE(audio.IsPlaying(first));

    const VoiceId second = audio.Play(clip, 1.0f, false);
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(second.channel, first.channel);
    EXPECT_FALSE(audio.IsPlaying(first));

    audio.SetVolume(first, 0.0f);
    // If Stop went by the channel number alone, this would silence the second voice.
    audio.Stop(first);
    EXPECT_TRUE(audio.IsPlaying(second));

    audio.Stop(second);
    EXPECT_FALSE(audio.IsPlaying(second));
}

// The three vectors run in parallel: entry i of each describes the i-th play, so they need equal
// lengths.
struct StealCase {
    const char* name;
    int channels;
    std::vector<bool> plays;   // true = looping
    std::vector<bool> alive;   // per play, after all of them
    std::vector<bool> issued;  // per play: got a voice id
};

TEST_F(AudioTest, FullMixerStealsTheOldestNonLoopingVoice) {
    // In "stolen voices in turn", plays 0 and 1 fill both channels. Play 2 takes the channel of
    // play 0, because play 1 loops, and play 3 then takes it from play 2, which leaves 1 and 3
    // alive. In "oldest goes first", plays 3 and 4 push out 0 and 1.
    const StealCase cases[] = {
        {"looping voice survives", 2, {true, false, false}, {true, false, true}, {true, true, true}},
        {"oldest goes first",
         3,
         {false, false, false, false, false},
         {false, false, true, true, true},
         {true, true, true, true, true}},
        {"stolen voices in turn",
         2,
         {false, true, false, false},
         {false, true, false, true},
         {true, true, true, true}},
        {"all looping refuses", 2, {true, true, false}, {true, true, false}, {true, true, false}},
    };
    for (const StealCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSystem audio;
        ASSERT_TRUE(audio.Init(Config(false, c.channels)));
        // The long clip is needed here: a voice that ran out by itself would look the same as a
        // stolen one.
        const ClipId clip = audio.LoadClip(m_long);
        std::vector<VoiceId> voices;
        for (bool looping : c.plays) voices.push_back(audio.Play(clip, 0.5f, looping));
        for (std::size_t i = 0; i < voices.size(); ++i) {
            SCOPED_TRACE("play " + std::to_string(i));
            // A stolen voice and a refused one both end up not playing. The id tells them apart,
            // since only the stolen one was ever given a valid id.
            EXPECT_EQ(voices[i].IsValid(), c.issued[i]);
            EXPECT_EQ(audio.IsPlaying(voices[i]), c.alive[i]);
        }
    }
}

TEST_F(AudioTest, FinishedClipStopsPlayingAndFreesItsChannel) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(false, 2)));
    // The loop holds one of the two channels throughout, so the blip's channel is the only one
    // that can come free for the next voice.
    const VoiceId looping = audio.Play(audio.LoadClip(m_long), 1.0f, true);
    const VoiceId blip = audio.Play(audio.LoadClip(m_short), 1.0f, false);  // about 14 ms
    ASSERT_TRUE(blip.IsValid());
    // Wait on the mixer thread with a generous bound; this checks state, not speed.
    for (int i = 0; i < 500 && audio.IsPlaying(blip); ++i) {
        // At most 500 waits of 10 ms, about five seconds; the loop ends as soon as the blip is
        // over.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio.IsPlaying(blip));
    const VoiceId next = audio.Play(audio.LoadClip(m_long), 1.0f, false);
    EXPECT_EQ(next.channel, blip.channel);
    EXPECT_TRUE(audio.IsPlaying(looping));
    EXPECT_TRUE(audio.IsPlaying(next));
}

TEST_F(AudioTest, MusicPlaysAndStops) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(false)));
    const MusicId music = audio.LoadMusic(m_long);
    EXPECT_FALSE(audio.IsMusicPlaying());

    audio.PlayMusic(music, true, 0.7f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.SetMusicVolume(0.2f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());

    // Stopping does not use up the id: the same music can be started again without another load.
    audio.PlayMusic(music, false, 1.0f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.StopAll();  // effects only
    EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_F(AudioTest, DeviceRemovalReopensAndResumesLoopingMusic) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(false)));
    const ClipId clip = audio.LoadClip(m_long);
    const MusicId music = audio.LoadMusic(m_long);
    audio.PlayMusic(music, true, 1.0f);
    const VoiceId before = audio.Play(clip, 1.0f, true);
    ASSERT_TRUE(audio.IsPlaying(before));

    // The event alone must close the device and end all playback; the checks below run before any
    // Update.
    audio.OnDeviceEvent(AudioDeviceEvent::OutputRemoved);
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_FALSE(audio.IsPlaying(before));
    EXPECT_FALSE(audio.Play(clip, 1.0f, false).IsValid());
    // Loading has to work while the device is gone, and the id must be playable once it is back,
    // as checked after the reopen.
    const ClipId loadedWhileAway = audio.LoadClip(m_short);
    EXPECT_TRUE(loadedWhileAway.IsValid());

    audio.Update(0.1);  // reopens at once after a removal
    ASSERT_TRUE(audio.IsDeviceOpen());
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_FALSE(audio.IsPlaying(before));               // effects do not come back
    const VoiceId after = audio.Play(clip, 1.0f, true);  // the clip decoded before the loss
    EXPECT_TRUE(audio.IsPlaying(after));
    EXPECT_TRUE(audio.Play(loadedWhileAway, 1.0f, false).IsValid());

    // Music that plays once is not started over by a reopen.
    audio.PlayMusic(music, false, 1.0f);
    audio.OnDeviceEvent(AudioDeviceEvent::OutputRemoved);
    audio.Update(0.2);
    ASSERT_TRUE(audio.IsDeviceOpen());
    EXPECT_FALSE(audio.IsMusicPlaying());
    // One attempt by Init and one after each removal. The second reopen comes 0.1 s after the
    // first, so a removal does not wait for the retry interval.
    EXPECT_EQ(audio.DeviceOpenAttempts(), 3);
}

// One call of Update on a system shared by all rows, so each expected count builds on the rows
// before it and the times must rise.
struct RetryStep {
    double time;
    bool deviceAdded;  // reported just before this Update
    int attempts;      // after it
};

TEST_F(AudioTest, WithoutADeviceRetriesAtMostEveryTwoSecondsAndLogsOnce) {
    AudioConfig config = Config(false);
    // A device name that matches nothing makes the opens fail, so the attempts can be counted.
    config.deviceName = "no such output device";
    AudioSystem audio;
    EXPECT_FALSE(audio.Init(config));
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_EQ(audio.DeviceOpenAttempts(), 1);

    // Init made attempt 1. At 101.9 only 1.9 s have passed since 100.0, so nothing happens; 102.0
    // completes the two seconds and gives attempt 2. The added device at 104.2 forces attempt 4
    // and restarts the interval, so the next one is due at 106.2 and not at 106.1.
    const RetryStep steps[] = {
        {100.0, false, 1},  // first frame: the interval counts from here
        {101.9, false, 1}, {102.0, false, 2}, {103.0, false, 2},
        {104.1, false, 3}, {104.2, true, 4},  // a new output device is tried at once
        {104.3, false, 4}, {106.2, false, 5},
    };
    for (const RetryStep& step : steps) {
        SCOPED_TRACE(step.time);
        if (step.deviceAdded) audio.OnDeviceEvent(AudioDeviceEvent::OutputAdded);
        audio.Update(step.time);
        EXPECT_EQ(audio.DeviceOpenAttempts(), step.attempts);
    }
    // Five attempts have failed by now, but only one message may be logged.
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_FALSE(audio.IsDeviceOpen());

    // The game's calls still behave.
    const ClipId clip = audio.LoadClip(m_short);
    EXPECT_TRUE(clip.IsValid());
    EXPECT_FALSE(audio.Play(clip, 1.0f, false).IsValid());
    audio.PlayMusic(audio.LoadMusic(m_long), true, 1.0f);
    EXPECT_FALSE(audio.IsMusicPlaying());
}

// ALSA on a machine without a sound card (servers, build machines) starts and lists no output
// device; its library writes a screenful of errors to stderr on every failed open.
TEST_F(AudioTest, ADriverListingNoOutputDeviceIsTriedAgainOnlyWhenOneIsAdded) {
    // Has to be set before Init, because SDL reads the variable when its audio subsystem starts.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    AudioSystem audio;
    if (audio.Init(Config(false))) GTEST_SKIP() << "an ALSA output device opened";
    // The case needs a driver that started but lists no output device; on other machines the test
    // is skipped.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 || SDL_GetNumAudioDevices(0) != 0)
        GTEST_SKIP() << "no ALSA driver, or it lists an output device";
    // Covers almost 30 seconds in half-second steps. Retrying every two seconds would add 14
    // attempts here, so a count of 1 shows that the timer is not used in this state.
    for (double t = 100.0; t < 130.0; t += 0.5) audio.Update(t);
    EXPECT_EQ(audio.DeviceOpenAttempts(), 1);
    audio.OnDeviceEvent(AudioDeviceEvent::OutputAdded);
    audio.Update(130.0);
    EXPECT_EQ(audio.DeviceOpenAttempts(), 2);
    EXPECT_EQ(m_messages.size(), 1u);
}

// --- silent (headless) mode --------------------------------------------------------

TEST_F(AudioTest, SilentModeOpensNothingAndEveryCallIsANoOp) {
    AudioSystem audio;
    // Silent mode counts as a successful Init although no device opens, and the channel count
    // still follows the configuration.
    EXPECT_TRUE(audio.Init(Config(true, 8)));
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_EQ(audio.ChannelCount(), 8);

    const ClipId clip = audio.LoadClip(m_short);
    EXPECT_TRUE(clip.IsValid());
    EXPECT_EQ(audio.LoadClip(m_short), clip);
    const VoiceId voice = audio.Play(clip, 1.0f, true);
    // The clip id is valid but the voice id is not, so the calls below have to accept an invalid
    // voice.
    EXPECT_FALSE(voice.IsValid());
    EXPECT_FALSE(audio.IsPlaying(voice));
    audio.SetVolume(voice, 0.3f);
    audio.Stop(voice);
    audio.StopAll();

    const MusicId music = audio.LoadMusic(m_long);
    EXPECT_TRUE(music.IsValid());
    audio.PlayMusic(music, true, 1.0f);
    audio.SetMusicVolume(0.5f);
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.StopMusic();

    audio.OnDeviceEvent(AudioDeviceEvent::OutputAdded);
    audio.Update(0.0);
    // An added device and ten seconds of waiting would each cause an attempt in the normal mode;
    // here the count has to stay at 0.
    audio.Update(10.0);
    EXPECT_EQ(audio.DeviceOpenAttempts(), 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(AudioTest, ChannelCountIsClampedWithAMessage) {
    struct Case {
        int asked, used;
    };
    // The accepted range is 1 to 256: 0 and -5 are raised to 1 and 1000 is lowered to 256. A
    // message appears only when the number was changed.
    for (const Case c : {Case{24, 24}, Case{1, 1}, Case{0, 1}, Case{-5, 1}, Case{1000, 256}}) {
        SCOPED_TRACE(c.asked);
        m_messages.clear();
        AudioSystem audio;
        audio.Init(Config(true, c.asked));
        EXPECT_EQ(audio.ChannelCount(), c.used);
        EXPECT_EQ(m_messages.size(), c.asked == c.used ? 0u : 1u);
    }
}

TEST_F(AudioTest, SecondInitIsRefused) {
    AudioSystem audio;
    ASSERT_TRUE(audio.Init(Config(true, 4)));
    // The second call asks for another mode and another channel count, so the unchanged values
    // below show that a refused Init leaves the running setup as it was.
    EXPECT_FALSE(audio.Init(Config(false, 8)));
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_EQ(audio.ChannelCount(), 4);
}

}  // namespace
}  // namespace engine

/*
 * Tests the sound synthesiser along its whole path, then the sound files and recipes of the asset
 * folders. ParseRecipe checks JSON and turns it into a recipe, Render makes samples with a rate
 * and measured levels, EncodeWav packs them into bytes, and DecodeWav reads those back for
 * inspection. The SoundSynth tests share nothing but two constant recipe texts and small helpers,
 * so they need no order among themselves. The SoundAssets tests read folders compiled in as
 * VF_BUILD_ASSETS and VF_SOURCE_ASSETS, so the sounds must be built before they run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sound_synth/dsp.h"
#include "sound_synth/recipe.h"
#include "sound_synth/render.h"
#include "sound_synth/wav.h"

namespace {

using nlohmann::json;
using sound_synth::DecodeWav;
using sound_synth::EncodeWav;
using sound_synth::ParseRecipe;
using sound_synth::RecipeError;
using sound_synth::Render;
using sound_synth::WavData;

// An effect using every kind of part: noise, sweeps, vibrato, filters, repeats, drive and an echo.
const char* kEffect = R"({
  "type": "effect", "duration": 0.25, "seed": 5,
  "layers": [
    { "wave": "noise", "filters": [ { "type": "bandpass", "freq": 500, "to": 3000, "time": 0.1 } ],
      "envelope": { "attack": 0.01, "decay": 0.1 } },
    { "wave": "saw", "freq": "A4", "sweep": { "from": -5, "to": 7, "time": 0.1 }, "drive": 2,
      "vibrato": { "rate": 8, "depth": 0.3 }, "repeat": { "count": 3, "interval": 0.05, "gain_end": 0.5 } },
    { "wave": "pluck", "freq": 330, "start": 0.05 }
  ],
  "effects": [ { "type": "delay", "time": 0.05, "feedback": 0.4, "mix": 0.5 } ]
})";

// One bar at 240 BPM (1 s): the last chord rings on past the loop's end and the echo feeds back.
const char* kLoop = R"({
  "type": "music", "sample_rate": 22050, "seed": 9, "tempo": 240, "bars": 1,
  "instruments": {
    "pad": { "layers": [ { "wave": "triangle", "envelope": { "attack": 0.01, "decay": 0.2, "sustain": 0.6, "release": 0.3 } },
                         { "wave": "noise", "gain": 0.2, "filters": [ { "type": "lowpass", "freq": 800 } ] } ] }
  },
  "tracks": [ { "instrument": "pad", "step": 1, "pattern": "C4 . E4+G4 -" } ],
  "effects": [ { "type": "delay", "time": 0.17, "feedback": 0.5, "mix": 0.4 } ]
})";

// The second argument is the name a RecipeError would carry. Malformed JSON throws from
// json::parse before the recipe is looked at.
sound_synth::Recipe Parse(const std::string& text) {
    return ParseRecipe(json::parse(text), "fixture.json");
}

// Comparing encoded bytes covers the header as well as the samples.
std::vector<std::uint8_t> RenderBytes(const std::string& text) {
    const auto rendered = Render(Parse(text));
    return EncodeWav(rendered.samples, rendered.sampleRate);
}

// Reads a little-endian number by going from its last byte down, so the first byte ends up lowest.
// The bytes 44 AC 00 00 (hex) make v 0, 0, AC and then AC44, which is 44100. At most 4 bytes fit
// the result, and the caller must make sure they exist, since the indexing is unchecked.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

int PeakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits. An empty
    // vector gives a peak of 0.
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The 99th percentile of the jumps between neighbouring samples: what "flowing on" looks like.
int TypicalStep(const std::vector<std::int16_t>& s) {
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // For 22050 samples there are 22049 steps and the index is 21828, so the 220 largest jumps lie
    // above the result. It needs at least two samples, or there is no step to pick.
    return steps[steps.size() * 99 / 100];
}

TEST(SoundSynth, RendersTheSameBytesEveryTimeAndTheSeedChangesTheNoise) {
    const auto first = RenderBytes(kEffect);
    // Each call parses and renders afresh, so state carried over from an earlier render would show
    // up as differing bytes.
    EXPECT_EQ(first, RenderBytes(kEffect));
    EXPECT_EQ(RenderBytes(kLoop), RenderBytes(kLoop));

    // Only the seed changes, from 5 to 6, so any difference in the bytes comes from it alone.
    json reseeded = json::parse(kEffect);
    reseeded["seed"] = 6;
    EXPECT_NE(first, RenderBytes(reseeded.dump()));
}

TEST(SoundSynth, WritesAValidMonoPcmHeader) {
    const auto bytes = RenderBytes(kEffect);
    // The fixture names no sample rate, so this relies on the default of 44100: 0.25 s gives 11025
    // frames, and the file has 44 + 22050 = 22094 bytes.
    const std::size_t frames = static_cast<std::size_t>(std::llround(0.25 * 44100));
    // Fatal on a mismatch, because the checks below index into the header without bounds checks.
    ASSERT_EQ(bytes.size(), 44 + 2 * frames);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own field and the tag before it: 22094 - 8 = 22086.
    EXPECT_EQ(Le(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(bytes, 16, 4), 16u);     // fmt size
    EXPECT_EQ(Le(bytes, 20, 2), 1u);      // PCM
    EXPECT_EQ(Le(bytes, 22, 2), 1u);      // mono
    EXPECT_EQ(Le(bytes, 24, 4), 44100u);  // sample rate
    EXPECT_EQ(Le(bytes, 28, 4), 88200u);  // byte rate
    EXPECT_EQ(Le(bytes, 32, 2), 2u);      // block align
    EXPECT_EQ(Le(bytes, 34, 2), 16u);     // bits
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(Le(bytes, 40, 4), 2 * frames);

    WavData wav;
    // Must stop the test on failure, since front() and back() below are undefined on an empty
    // vector.
    ASSERT_TRUE(DecodeWav(bytes, wav));
    EXPECT_EQ(wav.samples.size(), frames);
    // Effects start and end in silence, so they never click.
    EXPECT_EQ(wav.samples.front(), 0);
    EXPECT_EQ(wav.samples.back(), 0);
}

TEST(SoundSynth, RejectsDamagedWavData) {
    auto bytes = RenderBytes(kEffect);
    WavData wav;
    auto truncated = bytes;
    // The header stays whole but now promises three more bytes of data than there are.
    truncated.resize(bytes.size() - 3);
    EXPECT_FALSE(DecodeWav(truncated, wav));
    auto notPcm = bytes;
    // Offset 20 is the low byte of the format tag. The value 3 marks floating-point samples, so
    // the tag alone must cause the rejection.
    notPcm[20] = 3;
    EXPECT_FALSE(DecodeWav(notPcm, wav));
    EXPECT_FALSE(DecodeWav({}, wav));
}

TEST(SoundSynth, LevellingKeepsThePeakUnderItsCeilingEvenForAnOverdrivenMix) {
    // Eight loud layers that sum far above full scale before levelling.
    json loud = json::parse(
        R"({ "type": "effect", "duration": 0.2, "level": { "loudness_db": 0, "peak_db": 0 }, "layers": [] })");
    // Square waves at 100, 137 and so on up to 359 Hz, each at gain 16.
    for (int i = 0; i < 8; ++i) {
        loud["layers"].push_back({{"wave", "square"}, {"freq", 100 + 37 * i}, {"gain", 16}, {"drive", 0.5}});
    }
    for (double ceilingDb : {0.0, -1.0, -6.0}) {
        // Only the ceiling moves; the loudness target stays at 0 dB, high enough that the peak is
        // what limits the level.
        loud["level"]["peak_db"] = ceilingDb;
        const auto rendered = Render(ParseRecipe(loud, "loud.json"));
        WavData wav;
        ASSERT_TRUE(DecodeWav(EncodeWav(rendered.samples, rendered.sampleRate), wav));
        // The ceiling as a sample value: -6 dB is a factor of about 0.5012, which gives 16422.
        const int ceiling = static_cast<int>(std::lround(32767.0 * std::pow(10.0, ceilingDb / 20.0)));
        EXPECT_LE(PeakOf(wav.samples), ceiling) << "ceiling " << ceilingDb;
        // The lower bound keeps a mix that was merely turned down too far from passing; two sample
        // steps are left for rounding.
        EXPECT_GE(PeakOf(wav.samples), ceiling - 2) << "the peak-limited mix is brought up to its ceiling";
        EXPECT_LE(rendered.peakDb, ceilingDb + 1e-9);
    }
}

TEST(SoundSynth, LevellingBringsQuietAndLoudRecipesToTheSameLoudness) {
    json recipe = json::parse(R"({ "type": "effect", "duration": 0.3,
        "layers": [ { "wave": "sine", "freq": 440, "envelope": { "decay": 0.2 } } ] })");
    // The gains span a factor of 800, about 58 dB. The recipe sets no level, so -16 is the default
    // loudness target.
    for (double gain : {0.01, 1.0, 8.0}) {
        recipe["layers"][0]["gain"] = gain;
        EXPECT_NEAR(Render(ParseRecipe(recipe, "sine.json")).loudnessDb, -16.0, 0.05) << "gain " << gain;
    }
}

TEST(SoundSynth, MusicLoopEndsWhereItStarts) {
    const auto rendered = Render(Parse(kLoop));
    WavData wav;
    ASSERT_TRUE(DecodeWav(EncodeWav(rendered.samples, rendered.sampleRate), wav));
    // Fatal on a mismatch, so that the first and last samples read below exist.
    ASSERT_EQ(wav.samples.size(), 22050u);  // one 4-beat bar at 240 BPM
    EXPECT_NE(wav.samples.front(), 0) << "the ringing chord and the echo reach over the loop point";
    // Played as a loop, the last sample is followed by the first. That jump may be no larger than
    // the 99th percentile of the jumps inside the loop, or the seam could be heard as a click.
    EXPECT_LE(std::abs(wav.samples.back() - wav.samples.front()), TypicalStep(wav.samples));
}

TEST(SoundSynth, PatternsBecomeNotesWithHoldsChordsAndRepeats) {
    // Two bars of 4 beats; the one-bar pattern repeats to fill them.
    const auto recipe = Parse(R"({
      "type": "music", "tempo": 120, "bars": 2,
      "instruments": { "i": { "layers": [ { "wave": "sine" } ] } },
      "tracks": [ { "instrument": "i", "step": 1, "pattern": "A4 - . C5+E5:0.5" },
                  { "instrument": "i", "step": 1, "start": 1, "repeat": false, "pattern": "x | x", "note": "A3" } ]
    })");
    ASSERT_EQ(recipe.tracks.size(), 2u);
    const auto& notes = recipe.tracks[0].notes;
    // Each round gives three notes: A4, then C5 and E5 as separate entries on the same beat. The
    // hold and the rest add none, so two rounds make six.
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_DOUBLE_EQ(notes[0].beat, 0.0);
    EXPECT_DOUBLE_EQ(notes[0].lengthBeats, 2.0);  // held over the '-'
    EXPECT_NEAR(notes[0].freq, 440.0, 1e-9);
    EXPECT_DOUBLE_EQ(notes[1].beat, 3.0);
    EXPECT_DOUBLE_EQ(notes[2].beat, 3.0);
    EXPECT_NEAR(notes[2].freq, 659.255, 1e-3);
    EXPECT_DOUBLE_EQ(notes[2].velocity, 0.5);
    EXPECT_DOUBLE_EQ(notes[3].beat, 4.0);  // second round
    // In seconds, not beats: 8 beats at 120 BPM last 4 s.
    EXPECT_DOUBLE_EQ(recipe.duration, 4.0);

    // The start shifts the pattern by one beat, and without repeating it leaves the remaining
    // beats empty. Each 'x' takes its pitch from the track's "note".
    const auto& once = recipe.tracks[1].notes;
    ASSERT_EQ(once.size(), 2u);  // '|' is a bar mark, not a step
    EXPECT_DOUBLE_EQ(once[0].beat, 1.0);
    EXPECT_DOUBLE_EQ(once[1].beat, 2.0);
    EXPECT_NEAR(once[1].freq, 220.0, 1e-9);
}

TEST(SoundSynth, NoteNames) {
    // The valid pitches follow equal temperament from A4 = 440: C4 lies nine semitones lower, 440
    // * 2^(-9/12) = 261.626. The invalid names cover an unknown letter, a missing octave, a second
    // digit and a lower-case letter.
    const struct {
        const char* name;
        bool valid;
        double freq;
    } cases[] = {{"A4", true, 440.0}, {"C4", true, 261.626}, {"C#5", true, 554.365}, {"Bb3", true, 233.082},
                 {"A0", true, 27.5},  {"H4", false, 0.0},    {"A", false, 0.0},      {"A44", false, 0.0},
                 {"a4", false, 0.0},  {"E#", false, 0.0}};
    for (const auto& c : cases) {
        double freq = 0.0;
        EXPECT_EQ(sound_synth::NoteFrequency(c.name, freq), c.valid) << c.name;
        // The frequency left behind by a rejected name is not pinned down.
        if (c.valid) {
            EXPECT_NEAR(freq, c.freq, 1e-3) << c.name;
        }
    }
}

TEST(SoundSynth, EnvelopeReleasesFromWhereItIsWithoutAJump) {
    sound_synth::Envelope env;
    env.attack = 0.01;
    env.decay = 0.1;
    env.sustain = 0.5;
    env.release = 0.05;
    for (double gate : {0.005, 0.05, 0.3}) {  // in the attack, in the decay, in the sustain
        // Samples the level just before and just after the gate closes. Even a rise from 0 to 1 in
        // 0.01 s moves only about 2e-5 over these 2e-7 s, so the tolerance leaves room for the
        // slope but not for a jump.
        EXPECT_NEAR(sound_synth::EnvelopeAt(env, gate - 1e-7, gate),
                    sound_synth::EnvelopeAt(env, gate + 1e-7, gate), 1e-4)
            << "gate " << gate;
        EXPECT_NEAR(sound_synth::EnvelopeAt(env, gate + env.release, gate), 0.0, 1e-12);
        // Past the release the level must be exactly zero, not just small.
        EXPECT_EQ(sound_synth::EnvelopeAt(env, gate + env.release + 1e-6, gate), 0.0);
    }
}

TEST(SoundSynth, BadRecipesNameTheFileAndTheField) {
    // A valid recipe, so that each patch below brings in the one error its case expects.
    const std::string minimal =
        R"({ "type": "effect", "duration": 0.1, "layers": [ { "wave": "sine", "freq": 440 } ] })";
    // In a merge patch null removes a member, objects are merged and arrays are replaced whole.
    // That is why cases about layers spell out the full list, and why the music case with tempo
    // and bars is rejected for "duration": it still has the 0.1 from the minimal recipe.
    const struct {
        std::string patch;  // JSON merge patch applied to `minimal`
        std::string field;
    } cases[] = {
        {R"({ "type": "song" })", "type"},
        {R"({ "duration": null })", "duration"},
        {R"({ "duration": -1 })", "duration"},
        {R"({ "volume": 1 })", "volume"},
        {R"({ "layers": [ { "wave": "sin", "freq": 440 } ] })", "layers[0].wave"},
        {R"({ "layers": [ { "wave": "sine" } ] })", "layers[0].freq"},
        {R"({ "layers": [ { "wave": "sine", "freq": "H4" } ] })", "layers[0].freq"},
        {R"({ "layers": [ { "wave": "noise" }, { "wave": "sine", "freq": 440, "frq": 2 } ] })",
         "layers[1].frq"},
        {R"({ "layers": [ { "wave": "sine", "freq": 440, "envelope": { "attack": -1 } } ] })",
         "layers[0].envelope.attack"},
        {R"({ "layers": [ { "wave": "sine", "freq": 440, "sweep": { "to": 3 } } ] })",
         "layers[0].sweep.time"},
        {R"({ "layers": [ { "wave": "noise", "filters": [ { "type": "notch", "freq": 100 } ] } ] })",
         "layers[0].filters[0].type"},
        {R"({ "layers": [ { "wave": "noise", "repeat": { "count": "3", "interval": 0.1 } } ] })",
         "layers[0].repeat.count"},
        {R"({ "effects": [ { "type": "delay" } ] })", "effects[0].time"},
        {R"({ "level": { "peak_db": 3 } })", "level.peak_db"},
        {R"({ "tracks": [ { "instrument": "drum", "pattern": "x" } ] })", "tracks[0].instrument"},
        {R"({ "instruments": { "i": { "layers": [ { "wave": "sine" } ] } },
              "tracks": [ { "instrument": "i", "pattern": [ "C4", "C4 H5" ] } ] })",
         "tracks[0].pattern[1]"},
        {R"({ "instruments": { "i": { "layers": [ { "wave": "sine" } ] } },
              "tracks": [ { "instrument": "i", "pattern": "C4:loud" } ] })",
         "tracks[0].pattern"},
        {R"({ "instruments": { "i": { "layers": [] } } })", "instruments.i.layers"},
        {R"({ "type": "music", "tempo": 100, "bars": 2 })", "duration"},
        {R"({ "type": "music", "duration": null })", "bars"},
    };
    for (const auto& c : cases) {
        // Parsed anew for each case, so patches do not pile up.
        json recipe = json::parse(minimal);
        recipe.merge_patch(json::parse(c.patch));
        try {
            ParseRecipe(recipe, "broken.json");
            // Not fatal, so the remaining cases still run and are reported together.
            ADD_FAILURE() << "accepted " << c.patch;
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.Field(), c.field) << c.patch << " -> " << e.what();
            EXPECT_EQ(e.File(), "broken.json");
            EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos);
            // The quotes make the message name the full field path, so a short field such as
            // "type" cannot match inside a longer word.
            EXPECT_NE(std::string(e.what()).find("'" + c.field + "'"), std::string::npos);
        }
    }
}

TEST(SoundSynth, UnreadableRecipeFilesAreReportedByName) {
    const auto dir = std::filesystem::temp_directory_path() / "vf_sound_synth_test";
    std::filesystem::create_directories(dir);
    const auto broken = dir / "garbled.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadRecipe opens it. The JSON breaks off after a comma.
    std::ofstream(broken) << "{ \"type\": \"effect\", ";
    // The second file is never created, which covers the failure to open as well as the failure to
    // parse.
    for (const auto& path : {broken, dir / "missing.json"}) {
        try {
            sound_synth::LoadRecipe(path);
            ADD_FAILURE() << path;
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.File(), path.filename().string());
            // Both failures come before any field can be read, so a fixed marker takes the place
            // of a field path.
            EXPECT_EQ(e.Field(), "(file)");
        }
    }
    // Reached after failed checks too, since none of those above ends the test.
    std::filesystem::remove_all(dir);
}

// The sounds the game loads by name, as the build renders them.
TEST(SoundAssets, EverySoundTheGameLoadsIsBuiltCleanly) {
    const char* effects[] = {"jump",         "hit",         "item_gold", "item_time", "spear",
                             "arrow",        "grab",        "ui_click",  "ui_popup",  "countdown_tick",
                             "countdown_go", "score_count", "reward",    "gacha",     "warning",
                             "gacha_reveal"};
    const char* music[] = {"music_menu", "music_game"};
    // A file that cannot be opened yields no bytes, which DecodeWav rejects, so a missing sound
    // fails the ASSERT under its own name.
    auto load = [](const std::string& name, WavData& wav) {
        const auto path = std::filesystem::path(VF_BUILD_ASSETS) / "sound" / (name + ".wav");
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        return DecodeWav(bytes, wav);
    };
    for (const char* name : effects) {
        WavData wav;
        ASSERT_TRUE(load(name, wav)) << name;
        EXPECT_EQ(wav.sampleRate, 44100) << name;
        EXPECT_EQ(wav.channels, 1) << name;
        // Strictly below full scale, so a sound that reaches the highest sample value fails.
        EXPECT_LT(PeakOf(wav.samples), 32767) << name;
        EXPECT_EQ(wav.samples.front(), 0) << name;
        EXPECT_EQ(wav.samples.back(), 0) << name;
    }
    for (const char* name : music) {
        WavData wav;
        ASSERT_TRUE(load(name, wav)) << name;
        const double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
        EXPECT_GE(seconds, 16.0) << name;
        EXPECT_LE(seconds, 24.0) << name;
        EXPECT_LT(PeakOf(wav.samples), 32767) << name;
        // The same seam check as for the rendered fixture loop, here on the built music.
        EXPECT_LE(std::abs(wav.samples.back() - wav.samples.front()), TypicalStep(wav.samples)) << name;
    }
}

TEST(SoundAssets, EveryRecipeInTheSourceTreeParses) {
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VF_SOURCE_ASSETS) / "sound")) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        // Not fatal, so one run lists every recipe that fails to load.
        EXPECT_NO_THROW(sound_synth::LoadRecipe(entry.path())) << entry.path();
    }
    // Without this, a folder holding no recipes would pass with nothing checked.
    EXPECT_GT(count, 0);
}

}  // namespace

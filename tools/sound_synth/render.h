#pragma once
// Turns a recipe into samples: voices, tracks, master effects, fades and levelling.

#include <vector>

#include "recipe.h"

namespace sound_synth {

struct Rendered {
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, within [-1, 1]
    double loudnessDb = -120.0;  // after levelling, measured as the recipe's level target is
    double peakDb = -120.0;
    double gainDb = 0.0;  // gain the levelling applied
};

// Renders a parsed recipe. Music is rendered as a circular loop: tails of notes near the end and the
// state of the effects wrap around, so the last sample runs straight into the first.
Rendered Render(const Recipe& recipe);

// Loudness as the levelling measures it, in dB: after a 100 Hz high pass, the loudest 50 ms window's
// RMS for effects, the RMS of the whole loop for music.
double MeasureLoudnessDb(const std::vector<double>& samples, int sampleRate, bool isMusic);

}  // namespace sound_synth

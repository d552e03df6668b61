#pragma once
// Small signal-processing pieces the renderer combines: seeded noise, oscillators, envelopes and filters.

#include <cstdint>
#include <vector>

#include "recipe.h"

namespace sound_synth {

// xorshift32: the same seed gives the same noise on every machine.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_State(seed == 0 ? 0x9E3779B9u : seed) {}
    std::uint32_t Next();
    double Uniform();  // in [-1, 1)

private:
    std::uint32_t m_State;
};

// Mixes two values into a well-spread seed.
std::uint32_t MixSeed(std::uint32_t a, std::uint32_t b);

// Envelope level at time t of a note whose gate closes at `gate` seconds.
double EnvelopeAt(const Envelope& env, double t, double gate);

// Pitch offset of a sweep (plus vibrato) in semitones at time t.
double SweepAt(const Sweep& sweep, double t);
double VibratoAt(const Vibrato& vibrato, double t);

// One oscillator voice; Next advances by one sample at the given frequency.
class Oscillator {
public:
    Oscillator(const Layer& layer, double baseFreq, double sampleRate, std::uint32_t seed);
    double Next(double freq);

private:
    double NextPluck();

    Wave m_Wave;
    double m_Duty;
    double m_Damping;
    double m_SampleRate;
    double m_Phase = 0.0;
    double m_Triangle = 0.0;
    Rng m_Rng;
    std::vector<double> m_String;  // pluck delay line
    std::size_t m_StringPos = 0;
};

// RBJ biquad (low, high, band pass) or a one-pole filter, with an optional exponential cutoff sweep.
class FilterState {
public:
    FilterState(const Filter& filter, double sampleRate);
    double Process(double x, double t);

private:
    void SetCutoff(double freq);

    Filter m_Filter;
    double m_SampleRate;
    double m_Cutoff = -1.0;
    double m_B0 = 1.0, m_B1 = 0.0, m_B2 = 0.0, m_A1 = 0.0, m_A2 = 0.0;
    double m_X1 = 0.0, m_X2 = 0.0, m_Y1 = 0.0, m_Y2 = 0.0;
};

// tanh distortion normalised so that full scale stays full scale.
double Drive(double x, double amount);

}  // namespace sound_synth

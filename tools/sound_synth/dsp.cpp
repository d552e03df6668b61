/*
 * Computes sound sample by sample from recipe settings. Envelope, sweep, vibrato and drive are
 * pure functions and can be evaluated for a time or sample in whatever order. Oscillator and
 * FilterState instead carry phase, delay line or history from one sample to the next, so each
 * voice needs its own objects, called once per sample in time order. Noise comes from a seeded
 * integer generator, which makes a render repeatable.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound_synth {

// Each shift-and-xor step is reversible, so a nonzero state never becomes zero. Zero would repeat
// forever, which is why the constructor replaces a zero seed.
std::uint32_t Rng::Next() {
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return m_State;
}

double Rng::Uniform() {
    return static_cast<double>(Next()) / 2147483648.0 - 1.0;
}

// The two arguments enter the sum differently, so swapping them generally gives another seed.
// Unsigned overflow wraps and is part of the mixing.
std::uint32_t MixSeed(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x85EBCA6Bu ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double EnvelopeAt(const Envelope& env, double t, double gate) {
    // Level while the gate is open. With sustain 0.5, decay 0.2 and curve 2, a point 0.1 s into
    // the decay gives 0.5 + 0.5 * 0.25 = 0.625. The comparisons come before the divisions, so a
    // zero attack or decay never divides by zero.
    auto held = [&env](double time) {
        if (time < env.attack) return time / env.attack;
        const double d = time - env.attack;
        if (d >= env.decay) return env.sustain;
        return env.sustain + (1.0 - env.sustain) * std::pow(1.0 - d / env.decay, env.curve);
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    const double r = t - gate;
    if (r >= env.release) return 0.0;
    // Release starts from the level reached at the gate, not from sustain, so a note let go
    // halfway through its attack fades from 0.5 without a jump.
    return held(gate) * std::pow(1.0 - r / env.release, env.curve);
}

double SweepAt(const Sweep& sweep, double t) {
    if (sweep.time <= 0.0) return 0.0;
    const double u = std::clamp(t / sweep.time, 0.0, 1.0);
    // curve > 1 moves fast at first and settles slowly, like a drum's pitch drop.
    const double shaped = 1.0 - std::pow(1.0 - u, sweep.curve);
    // Going from 12 to 0 with curve 2, half the time gives shaped = 0.75 and an offset of 3
    // semitones. After sweep.time the offset stays at its end value.
    return sweep.from + (sweep.to - sweep.from) * shaped;
}

double VibratoAt(const Vibrato& vibrato, double t) {
    if (vibrato.depth <= 0.0 || t < vibrato.delay) return 0.0;
    const double fadeIn = std::min(1.0, (t - vibrato.delay) / 0.05);
    // The sine is timed from the end of the delay, so it starts at zero, and the 50 ms fade lets
    // the depth grow gradually.
    return vibrato.depth * fadeIn * std::sin(2.0 * std::numbers::pi * vibrato.rate * (t - vibrato.delay));
}

namespace {

// PolyBLEP step correction for band-limited square and saw.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(const Layer& layer, double baseFreq, double sampleRate, std::uint32_t seed)
    : m_Wave(layer.wave),
      m_Duty(layer.duty),
      m_Damping(layer.damping),
      m_SampleRate(sampleRate),
      m_Rng(seed) {
    // The delay line is filled once here, and its length fixes the pitch for the life of the
    // voice.
    if (m_Wave == Wave::Pluck) {
        // The averaging in the loop delays by half a sample, so the line is half a sample shorter.
        const auto length = static_cast<std::size_t>(std::max(2.0, std::round(sampleRate / baseFreq - 0.5)));
        m_String.resize(length);
        for (double& s : m_String) s = m_Rng.Uniform();
        // Remove the offset so the string settles at zero.
        double mean = 0.0;
        // Averaging neighbours leaves a constant offset unchanged, so with a damping of 1 it would
        // never die away.
        for (double s : m_String) mean += s;
        mean /= static_cast<double>(length);
        for (double& s : m_String) s -= mean;
    }
}

double Oscillator::NextPluck() {
    const std::size_t next = (m_StringPos + 1) % m_String.size();
    const double out = m_String[m_StringPos];
    m_String[m_StringPos] = m_Damping * 0.5 * (out + m_String[next]);
    m_StringPos = next;
    return out;
}

double Oscillator::Next(double freq) {
    const double dt = std::min(0.5, freq / m_SampleRate);
    // The phase keeps running while the tone is muted, so a sweep that comes back down resumes in
    // step.
    if (m_Wave != Wave::Noise && m_Wave != Wave::Pluck && dt > 0.48) {
        // Above the Nyquist limit a tone would only fold back as noise: leave it out.
        m_Phase = std::fmod(m_Phase + dt, 1.0);
        return 0.0;
    }
    double out = 0.0;
    switch (m_Wave) {
        case Wave::Sine:
            out = std::sin(2.0 * std::numbers::pi * m_Phase);
            break;
        case Wave::Square: {
            out = m_Phase < m_Duty ? 1.0 : -1.0;
            // The rising edge is at phase 0 and the falling edge at m_Duty. Shifting the phase by
            // 1 - m_Duty puts the falling edge at 0 for PolyBlep, with the added 1 keeping the
            // fmod argument positive.
            out += PolyBlep(m_Phase, dt);
            out -= PolyBlep(std::fmod(m_Phase + 1.0 - m_Duty, 1.0), dt);
            break;
        }
        case Wave::Saw:
            out = 2.0 * m_Phase - 1.0 - PolyBlep(m_Phase, dt);
            break;
        case Wave::Triangle:
            out = m_Phase < 0.5 ? 4.0 * m_Phase - 1.0 : 3.0 - 4.0 * m_Phase;
            break;
        case Wave::Noise:
            out = m_Rng.Uniform();
            break;
        case Wave::Pluck:
            return NextPluck();
    }
    m_Phase += dt;
    if (m_Phase >= 1.0) m_Phase -= 1.0;
    return out;
}

FilterState::FilterState(const Filter& filter, double sampleRate)
    : m_Filter(filter), m_SampleRate(sampleRate) {
    SetCutoff(filter.freq);
}

// Coefficients are recomputed only when the clamped cutoff changes. m_Cutoff starts at -1, outside
// the clamp range, so the constructor's call always computes them. The sample history is left
// alone, which lets a sweep change the cutoff mid-sound.
void FilterState::SetCutoff(double freq) {
    freq = std::clamp(freq, 10.0, 0.45 * m_SampleRate);
    if (freq == m_Cutoff) return;
    m_Cutoff = freq;
    const double w = 2.0 * std::numbers::pi * freq / m_SampleRate;
    if (m_Filter.type == FilterType::OnePoleLowpass || m_Filter.type == FilterType::OnePoleHighpass) {
        m_A1 = std::exp(-w);  // pole
        return;
    }
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * m_Filter.q);
    const double a0 = 1.0 + alpha;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    switch (m_Filter.type) {
        case FilterType::Lowpass:
            b0 = (1.0 - cosw) / 2.0;
            b1 = 1.0 - cosw;
            b2 = b0;
            break;
        case FilterType::Highpass:
            b0 = (1.0 + cosw) / 2.0;
            b1 = -(1.0 + cosw);
            b2 = b0;
            break;
        default:  // band pass, 0 dB peak gain
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here lets Process leave that coefficient out.
    m_B0 = b0 / a0;
    m_B1 = b1 / a0;
    m_B2 = b2 / a0;
    m_A1 = -2.0 * cosw / a0;
    m_A2 = (1.0 - alpha) / a0;
}

double FilterState::Process(double x, double t) {
    if (m_Filter.to > 0.0 && m_Filter.time > 0.0) {
        const double u = std::clamp(t / m_Filter.time, 0.0, 1.0);
        // Equal times give equal frequency ratios: from 200 to 3200 Hz, the halfway cutoff is 800
        // Hz.
        SetCutoff(m_Filter.freq * std::pow(m_Filter.to / m_Filter.freq, u));
    }
    if (m_Filter.type == FilterType::OnePoleLowpass || m_Filter.type == FilterType::OnePoleHighpass) {
        m_Y1 = (1.0 - m_A1) * x + m_A1 * m_Y1;
        return m_Filter.type == FilterType::OnePoleLowpass ? m_Y1 : x - m_Y1;
    }
    const double y = m_B0 * x + m_B1 * m_X1 + m_B2 * m_X2 - m_A1 * m_Y1 - m_A2 * m_Y2;
    // The older values must be shifted before the newer ones are overwritten.
    m_X2 = m_X1;
    m_X1 = x;
    m_Y2 = m_Y1;
    m_Y1 = y;
    return y;
}

double Drive(double x, double amount) {
    if (amount <= 0.0) return x;
    // With amount 2, an input of 0.5 becomes about 0.79 while 1 stays 1. The early return also
    // avoids 0 / 0 for amount 0.
    return std::tanh(x * amount) / std::tanh(amount);
}

}  // namespace sound_synth

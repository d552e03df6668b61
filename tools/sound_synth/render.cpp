/*
 * Mixes the voices of a recipe into one mono buffer of doubles, runs the master effects over it in
 * recipe order, fades the ends unless it is music, and scales the result to a loudness target
 * under a peak ceiling. Renderer owns the buffer and the later steps change it in place through a
 * reference. Levelling comes last because it measures what the effects and fades leave behind.
 * Whether the recipe is music decides if voices wrap, how often effects run and how loudness is
 * measured.
 */
#include "render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp.h"

namespace sound_synth {

namespace {

// The floor joins up with the formula, since 1e-6 is exactly -120 dB, and it keeps zero away from
// the logarithm.
double ToDb(double x) {
    return x > 1e-6 ? 20.0 * std::log10(x) : -120.0;
}
double FromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

// The mix being built: effects drop what falls past the end, music wraps it to the start.
class MixBuffer {
public:
    MixBuffer(std::size_t length, bool wrap) : m_Samples(length, 0.0), m_Wrap(wrap) {}
    void Add(std::size_t index, double value) {
        if (m_Wrap) {
            // In a loop of 44100 samples, index 44110 lands on sample 10, so a tail may go round
            // more than once.
            m_Samples[index % m_Samples.size()] += value;
        } else if (index < m_Samples.size()) {
            m_Samples[index] += value;
        }
    }
    // Lets a voice stop early once nothing more can be heard; a wrapping mix never ends, so there
    // the voice plays its full length.
    bool Ended(std::size_t index) const { return !m_Wrap && index >= m_Samples.size(); }
    std::vector<double>& Samples() { return m_Samples; }

private:
    std::vector<double> m_Samples;
    bool m_Wrap;
};

// Where, how loud and how high one hit of a layer plays.
struct Hit {
    double start = 0.0;     // seconds
    double gate = -1.0;     // note length in seconds; < 0: the layer's own
    double baseFreq = 0.0;  // note frequency; 0 for free layers
    double gain = 1.0;
};

// Keeps a reference to the recipe, which must outlive it. Voices are summed into the mix, so Run
// is meant to be called once per object.
class Renderer {
public:
    explicit Renderer(const Recipe& recipe)
        : m_Recipe(recipe),
          m_Rate(recipe.sampleRate),
          m_Mix(static_cast<std::size_t>(std::llround(recipe.duration * recipe.sampleRate)), recipe.isMusic) {
    }

    std::vector<double>& Run() {
        // A default Hit has a negative gate and no frequency, so these layers rely on their own
        // length and pitch.
        for (const Layer& layer : m_Recipe.layers) PlayLayer(layer, Hit{});
        // At tempo 120 a beat lasts 0.5 s, so a note on beat 3 starts at 1.5 s.
        const double secondsPerBeat = 60.0 / m_Recipe.tempo;
        for (const Track& track : m_Recipe.tracks) {
            const Instrument& inst = m_Recipe.instruments.at(track.instrument);
            for (const NoteEvent& note : track.notes) {
                const Hit hit{note.beat * secondsPerBeat, note.lengthBeats * secondsPerBeat, note.freq,
                              note.velocity * track.gain * inst.gain};
                for (const Layer& layer : inst.layers) PlayLayer(layer, hit);
            }
        }
        return m_Mix.Samples();
    }

private:
    void PlayLayer(const Layer& layer, const Hit& hit) {
        double start = hit.start + layer.start;
        const int count = layer.repeat.count;
        for (int r = 0; r < count; ++r) {
            // Runs from 0 at the first hit to 1 at the last; a single hit stays at 0 and avoids
            // dividing by zero. With 3 hits and gainEnd 0.5 the gain factors are 1, 0.75 and 0.5.
            const double u = count > 1 ? static_cast<double>(r) / (count - 1) : 0.0;
            const double gain = hit.gain * layer.gain * (1.0 + (layer.repeat.gainEnd - 1.0) * u);
            PlayVoice(layer, hit, start, gain, layer.repeat.semitoneStep * r);
            const double intervalEnd =
                layer.repeat.intervalEnd < 0.0 ? layer.repeat.interval : layer.repeat.intervalEnd;
            // With 3 hits, interval 0.2 and intervalEnd 0.1, the steps are 0.2 and 0.15, so the
            // hits start at 0, 0.2 and 0.35 s.
            start += layer.repeat.interval + (intervalEnd - layer.repeat.interval) * u;
        }
    }

    void PlayVoice(const Layer& layer, const Hit& hit, double start, double gain, double semitoneOffset) {
        const double base = (layer.freq > 0.0 ? layer.freq : hit.baseFreq) * layer.ratio;
        // Only noise can play without a pitch. Returning here also leaves m_Voice unchanged, so a
        // skipped voice does not shift the seeds of later ones.
        if (base <= 0.0 && layer.wave != Wave::Noise) return;
        const Envelope& env = layer.envelope;
        double gate = layer.length;
        // The layer's own length wins, then the note's, then attack plus decay. With the default
        // envelope and no note that is 0.102 s, and 0.122 s with the release.
        if (gate < 0.0) gate = hit.gate >= 0.0 ? hit.gate : env.attack + env.decay;
        const double total = gate + env.release;
        const auto first = static_cast<std::size_t>(std::llround(start * m_Rate));
        const auto count = static_cast<std::size_t>(std::ceil(total * m_Rate));
        const double detune = layer.detune / 100.0 + semitoneOffset;

        // The lower bound of 1 Hz gives noise without a pitch a positive starting frequency. The
        // voice counter feeds the seed, so changing the order in which voices play changes their
        // seeds.
        Oscillator osc(layer, std::max(base, 1.0) * std::pow(2.0, (detune + layer.sweep.from) / 12.0), m_Rate,
                       MixSeed(m_Recipe.seed, m_Voice++));
        // Filters are built anew for each voice, so no hit inherits the ringing of another.
        std::vector<FilterState> filters;
        filters.reserve(layer.filters.size());
        for (const Filter& f : layer.filters) filters.emplace_back(f, m_Rate);

        for (std::size_t i = 0; i < count && !m_Mix.Ended(first + i); ++i) {
            const double t = static_cast<double>(i) / m_Rate;
            const double semis = detune + SweepAt(layer.sweep, t) + VibratoAt(layer.vibrato, t);
            double x = osc.Next(base * std::pow(2.0, semis / 12.0));
            for (FilterState& f : filters) x = f.Process(x, t);
            x = Drive(x, layer.drive);
            // Gain and envelope come after the drive, so the amount of distortion does not change
            // with velocity or as the note fades.
            m_Mix.Add(first + i, x * EnvelopeAt(env, t, gate) * gain);
        }
    }

    const Recipe& m_Recipe;
    double m_Rate;
    MixBuffer m_Mix;
    std::uint32_t m_Voice = 0;
};

// Runs the master effects; music goes through them twice so that the state at the loop's start is the
// state its end leaves behind.
void ApplyEffects(const Recipe& recipe, std::vector<double>& samples) {
    const std::size_t n = samples.size();
    const int passes = recipe.isMusic ? 2 : 1;
    for (const Effect& effect : recipe.effects) {
        std::vector<double> delayLine;
        if (effect.type == EffectType::Delay) {
            // At least one slot, because the line is indexed and its size is used as a divisor.
            delayLine.assign(std::max<std::size_t>(1, std::llround(effect.time * recipe.sampleRate)), 0.0);
        }
        FilterState filter(effect.filter, recipe.sampleRate);
        // A separate buffer keeps the input intact: the second pass must read the same samples
        // again, not the first pass's output, which it overwrites.
        std::vector<double> out(n, 0.0);
        std::size_t pos = 0;
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < n; ++i) {
                const double x = samples[i];
                double y = x;
                switch (effect.type) {
                    case EffectType::Delay: {
                        const double delayed = delayLine[pos];
                        // The slot is read before it is overwritten, which makes the delay exactly
                        // one line length. With feedback and mix both 0.3, a click of 1 echoes at
                        // 0.3, 0.09 and 0.027.
                        delayLine[pos] = x + effect.feedback * delayed;
                        pos = (pos + 1) % delayLine.size();
                        y = x + effect.mix * delayed;
                        break;
                    }
                    case EffectType::Filter:
                        // Music holds the time at 0, since a running time would jump back at the
                        // loop point.
                        y = filter.Process(x,
                                           recipe.isMusic ? 0.0 : static_cast<double>(i) / recipe.sampleRate);
                        break;
                    case EffectType::Drive:
                        y = Drive(x, effect.drive);
                        break;
                }
                out[i] = y;
            }
        }
        samples.swap(out);
    }
}

// Raised-cosine fades so an effect starts and ends at silence.
void ApplyFades(const Recipe& recipe, std::vector<double>& samples) {
    const std::size_t n = samples.size();
    const auto fadeIn = std::min(n, static_cast<std::size_t>(recipe.fadeIn * recipe.sampleRate));
    const auto fadeOut = std::min(n, static_cast<std::size_t>(recipe.fadeOut * recipe.sampleRate));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        // The gain is 0 at the first sample and 0.5 halfway. A fade of zero samples skips the
        // loop, so nothing is divided by zero.
        samples[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        samples[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fadeOut);
    }
}

double Peak(const std::vector<double>& samples) {
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace

double MeasureLoudnessDb(const std::vector<double>& input, int sampleRate, bool isMusic) {
    if (input.empty()) return -120.0;
    // Low rumble counts for less, as it does for the ear (the high pass of loudness meters).
    FilterState weighting(Filter{FilterType::Highpass, 100.0, 0.5, 0.0, 0.0}, sampleRate);
    std::vector<double> samples;
    samples.reserve(input.size());
    for (double s : input) samples.push_back(weighting.Process(s, 0.0));
    // At 44100 Hz the window is 2205 samples and moves by 220. A shorter effect is measured as a
    // whole, and music never enters the sliding loop.
    const std::size_t window =
        isMusic ? samples.size() : std::min<std::size_t>(samples.size(), sampleRate / 20);
    const std::size_t hop = std::max<std::size_t>(1, sampleRate / 200);
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) sum += samples[i] * samples[i];
    double best = sum;
    for (std::size_t start = 0; start + window < samples.size(); start += hop) {
        // Slide the window by `hop` samples.
        const std::size_t end = std::min(start + hop, samples.size() - window);
        // Adds each sample that enters and removes the one that leaves, instead of summing every
        // window afresh. The last step is shortened so that the final window ends on the last
        // sample.
        for (std::size_t i = start; i < end; ++i) {
            sum += samples[i + window] * samples[i + window] - samples[i] * samples[i];
        }
        best = std::max(best, sum);
    }
    return ToDb(std::sqrt(std::max(0.0, best) / static_cast<double>(window)));
}

Rendered Render(const Recipe& recipe) {
    Renderer renderer(recipe);
    std::vector<double>& samples = renderer.Run();
    ApplyEffects(recipe, samples);
    if (!recipe.isMusic) ApplyFades(recipe, samples);

    Rendered result;
    result.sampleRate = recipe.sampleRate;
    const double peak = Peak(samples);
    // Silence has no level to scale from, so it keeps the defaults of -120 dB and no gain.
    if (peak > 0.0) {
        const double loudness = MeasureLoudnessDb(samples, recipe.sampleRate, recipe.isMusic);
        // The smaller gain wins, so the peak limit beats the loudness target. At loudness -20 and
        // peak -3, targets of -16 and -1 allow +4 and +2 dB; +2 is applied and the loudness ends
        // at -18.
        const double gainDb = std::min(recipe.level.loudnessDb - loudness, recipe.level.peakDb - ToDb(peak));
        const double gain = FromDb(gainDb);
        for (double& s : samples) s *= gain;
        result.gainDb = gainDb;
        result.loudnessDb = MeasureLoudnessDb(samples, recipe.sampleRate, recipe.isMusic);
        result.peakDb = ToDb(peak * gain);
    }
    result.samples.reserve(samples.size());
    for (double s : samples) result.samples.push_back(static_cast<float>(std::clamp(s, -1.0, 1.0)));
    return result;
}

}  // namespace sound_synth

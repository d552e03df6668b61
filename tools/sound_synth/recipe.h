#pragma once
// The data of one sound recipe, as read from assets/sound/<name>.json (format in assets/sound/README.md).

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace sound_synth {

// A recipe that cannot be rendered: names the file and the field (a path such as
// "layers[2].envelope.attack").
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string file, std::string field, const std::string& message);
    const std::string& File() const { return m_File; }
    const std::string& Field() const { return m_Field; }

private:
    std::string m_File;
    std::string m_Field;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise, Pluck };
enum class FilterType { Lowpass, Highpass, Bandpass, OnePoleLowpass, OnePoleHighpass };

// Attack is linear; decay and release fall along (1 - t/T)^curve, so they reach their target exactly.
struct Envelope {
    double attack = 0.002;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.02;
    double curve = 3.0;
};

// Pitch offset in semitones moving from `from` to `to` over `time` seconds, shaped by `curve`.
struct Sweep {
    double from = 0.0;
    double to = 0.0;
    double time = 0.0;
    double curve = 1.0;
};

struct Vibrato {
    double rate = 0.0;   // Hz
    double depth = 0.0;  // semitones
    double delay = 0.0;  // seconds before it starts
};

struct Filter {
    FilterType type = FilterType::Lowpass;
    double freq = 1000.0;
    double q = 0.707;
    double to = 0.0;    // cutoff at the end of the sweep; 0 keeps `freq`
    double time = 0.0;  // sweep time in seconds
};

// One layer played several times: the interval and the gain move linearly from the first hit to the last.
struct Repeat {
    int count = 1;
    double interval = 0.0;
    double intervalEnd = -1.0;  // < 0: same as interval
    double gainEnd = 1.0;       // gain multiplier of the last hit
    double semitoneStep = 0.0;  // pitch added per hit
};

struct Layer {
    Wave wave = Wave::Sine;
    double freq = 0.0;     // Hz; 0 in an instrument means "follow the note"
    double ratio = 1.0;    // multiplier of the note's frequency (instruments)
    double detune = 0.0;   // cents
    double start = 0.0;    // seconds after the sound or the note starts
    double length = -1.0;  // gate time in seconds; < 0 in an instrument means the note's length
    double gain = 1.0;
    double duty = 0.5;       // square
    double damping = 0.996;  // pluck feedback
    double drive = 0.0;      // tanh distortion amount, 0 = clean
    Envelope envelope;
    Sweep sweep;
    Vibrato vibrato;
    std::vector<Filter> filters;
    Repeat repeat;
};

struct Instrument {
    std::vector<Layer> layers;
    double gain = 1.0;
};

struct NoteEvent {
    double beat = 0.0;
    double freq = 0.0;
    double lengthBeats = 0.0;
    double velocity = 1.0;
};

struct Track {
    std::string instrument;
    double gain = 1.0;
    std::vector<NoteEvent> notes;
};

enum class EffectType { Delay, Filter, Drive };

struct Effect {
    EffectType type = EffectType::Delay;
    double time = 0.2;
    double feedback = 0.3;
    double mix = 0.3;
    double drive = 1.0;
    Filter filter;
};

struct Level {
    double loudnessDb = -16.0;  // target loudness (see README: short-window RMS for effects, RMS for music)
    double peakDb = -1.0;       // the peak never goes above this
};

struct Recipe {
    std::string file;
    bool isMusic = false;
    int sampleRate = 44100;
    double duration = 0.0;  // seconds; music: the loop length from tempo and bars
    std::uint32_t seed = 1;
    double tempo = 120.0;
    int beatsPerBar = 4;
    int bars = 0;
    double fadeIn = 0.002;
    double fadeOut = 0.01;
    std::vector<Layer> layers;
    std::map<std::string, Instrument> instruments;
    std::vector<Track> tracks;
    std::vector<Effect> effects;
    Level level;
};

// Reads a recipe from parsed JSON; `file` is the name used in errors. Throws RecipeError.
Recipe ParseRecipe(const nlohmann::json& json, const std::string& file);
// Reads and parses a recipe file. Throws RecipeError (also for unreadable files and broken JSON).
Recipe LoadRecipe(const std::filesystem::path& path);

// Frequency of a note name such as "A4", "C#5", "Bb3"; returns false if the name is not a note.
bool NoteFrequency(const std::string& name, double& freq);

}  // namespace sound_synth

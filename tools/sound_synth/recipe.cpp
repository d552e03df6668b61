/*
 * Reads a JSON sound recipe and turns it into a checked Recipe. Control runs from LoadRecipe
 * through ParseRecipe into one parser per kind of object, all sharing a Reader that checks types
 * and ranges and throws RecipeError with the path of the offending field. Nothing is returned for
 * a bad recipe, as the first error ends the parse. Order matters: the duration and the instruments
 * must be known before the tracks, because a track names an instrument and its pattern is expanded
 * into notes up to the total length in beats.
 */
#include "recipe.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sound_synth {

// The base class is built before the members, so the message is assembled from file and field
// before they are moved from.
RecipeError::RecipeError(std::string file, std::string field, const std::string& message)
    : std::runtime_error(file + ": field '" + field + "': " + message),
      m_File(std::move(file)),
      m_Field(std::move(field)) {}

// Accepts a capital letter A to G, an optional '#' or 'b', and one octave digit. On failure it
// returns false and leaves freq as it was.
bool NoteFrequency(const std::string& name, double& freq) {
    // The table is indexed from A, but its values count from C, because octave numbers change at
    // C.
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        // This may reach -1, which the sum below handles: Cb4 becomes 12 * 5 - 1 = 59, the same as
        // B3.
        --semitone;
        ++pos;
    }
    // The digit must be the last character. For "C#" the length test fails first, so the missing
    // digit is never read, and "C10" is rejected too.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return false;
    const int octave = name[pos] - '0';
    // A4 gives 12 * 5 + 9 = 69, the reference that maps to exactly 440 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

namespace {

using nlohmann::json;

// Reads fields of one recipe and reports the first bad one by its path.
class Reader {
public:
    explicit Reader(std::string file) : m_File(std::move(file)) {}

    // Being noreturn lets parsers with a return value end in a call to this, and lets callers use
    // a checked value straight afterwards.
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw RecipeError(m_File, field, message);
    }

    // The root has an empty path, so its keys appear without a leading dot; deeper ones read like
    // "layers[0].envelope.attack".
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, std::size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    // Rejecting unknown keys turns a misspelt field into an error instead of a silent default. A
    // key named "comment" is accepted in every object checked here. A new field must be added to
    // the caller's list as well as read. This check also reports a wrong type, since find() on a
    // non-object simply finds nothing.
    void Object(const json& j, const std::string& path, std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) Fail(path.empty() ? "(root)" : path, "must be an object");
        for (const auto& [key, value] : j.items()) {
            bool known = key == "comment";
            for (const char* name : allowed) known = known || key == name;
            if (!known) Fail(Join(path, key), "unknown field");
        }
    }

    // The fallback is returned without a range check, so callers can pass a value outside lo..hi,
    // such as -1, to mark a missing field. A key that is present with null is an error, not a
    // missing field.
    double Number(const json& j, const std::string& path, const char* key, double fallback, double lo,
                  double hi) const {
        const auto it = j.find(key);
        if (it == j.end()) return fallback;
        return CheckNumber(*it, Join(path, key), lo, hi);
    }

    double RequiredNumber(const json& j, const std::string& path, const char* key, double lo,
                          double hi) const {
        const auto it = j.find(key);
        if (it == j.end()) Fail(Join(path, key), "is required");
        return CheckNumber(*it, Join(path, key), lo, hi);
    }

    double CheckNumber(const json& value, const std::string& field, double lo, double hi) const {
        if (!value.is_number()) Fail(field, "must be a number");
        const double v = value.get<double>();
        // Both limits are inclusive. The isfinite test is needed because NaN would pass both
        // comparisons.
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream range;
            range << "must be between " << lo << " and " << hi;
            Fail(field, range.str());
        }
        return v;
    }

    std::string String(const json& j, const std::string& path, const char* key,
                       const std::string& fallback) const {
        const auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_string()) Fail(Join(path, key), "must be a string");
        return it->get<std::string>();
    }

    // A frequency in Hz or a note name ("A4").
    double Frequency(const json& j, const std::string& path, const char* key, double fallback) const {
        const auto it = j.find(key);
        if (it == j.end()) return fallback;
        // A note name sets the pitch through NoteFrequency and skips the numeric limits below, so
        // "C0" at about 16 Hz is as valid as a plain 440.
        if (it->is_string()) {
            double freq = 0.0;
            if (!NoteFrequency(it->get<std::string>(), freq)) Fail(Join(path, key), "not a note name");
            return freq;
        }
        return CheckNumber(*it, Join(path, key), 1.0, 20000.0);
    }

    // The pointer refers into j, so it is usable only while that document lives unchanged. Null
    // means the key is absent; a JSON null still gives a pointer, and the caller's type check then
    // rejects it.
    const json* Member(const json& j, const char* key) const {
        const auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }

    const std::string& File() const { return m_File; }

private:
    std::string m_File;
};

FilterType ParseFilterType(const Reader& r, const std::string& name, const std::string& field) {
    if (name == "lowpass") return FilterType::Lowpass;
    if (name == "highpass") return FilterType::Highpass;
    if (name == "bandpass") return FilterType::Bandpass;
    if (name == "onepole_lowpass") return FilterType::OnePoleLowpass;
    if (name == "onepole_highpass") return FilterType::OnePoleHighpass;
    r.Fail(field, "unknown filter type '" + name + "'");
}

// Serves both the filters of a layer and the filter effects of the whole recipe, so a change here
// affects both.
Filter ParseFilter(const Reader& r, const json& j, const std::string& path) {
    r.Object(j, path, {"type", "freq", "q", "to", "time"});
    Filter f;
    f.type = ParseFilterType(r, r.String(j, path, "type", ""), Reader::Join(path, "type"));
    f.freq = r.RequiredNumber(j, path, "freq", 10.0, 20000.0);
    f.q = r.Number(j, path, "q", f.q, 0.1, 30.0);
    f.to = r.Number(j, path, "to", 0.0, 0.0, 20000.0);
    // Zero means no cutoff sweep. Values between 0 and 10 are refused because 10 Hz is the lowest
    // cutoff that FilterState applies.
    if (f.to > 0.0 && f.to < 10.0) r.Fail(Reader::Join(path, "to"), "must be 0 or at least 10");
    f.time = r.Number(j, path, "time", 0.0, 0.0, 60.0);
    return f;
}

Wave ParseWave(const Reader& r, const std::string& name, const std::string& field) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    if (name == "pluck") return Wave::Pluck;
    r.Fail(field, "unknown wave '" + name + "'");
}

// Members that are left out keep the defaults of a fresh Layer or the fallback given here.
// inInstrument relaxes the need for a frequency, since an instrument's notes carry their own.
Layer ParseLayer(const Reader& r, const json& j, const std::string& path, bool inInstrument) {
    r.Object(j, path,
             {"wave", "freq", "ratio", "detune", "start", "length", "gain", "duty", "damping", "drive",
              "envelope", "sweep", "vibrato", "filters", "repeat"});
    Layer l;
    if (!j.contains("wave")) r.Fail(Reader::Join(path, "wave"), "is required");
    l.wave = ParseWave(r, r.String(j, path, "wave", ""), Reader::Join(path, "wave"));
    l.freq = r.Frequency(j, path, "freq", 0.0);
    // Zero can only mean that freq was left out, as a number must be at least 1 and note names
    // give positive values. Noise has no pitch and may omit it.
    if (!inInstrument && l.freq <= 0.0 && l.wave != Wave::Noise) {
        r.Fail(Reader::Join(path, "freq"), "is required for this wave");
    }
    l.ratio = r.Number(j, path, "ratio", 1.0, 0.01, 64.0);
    l.detune = r.Number(j, path, "detune", 0.0, -2400.0, 2400.0);
    l.start = r.Number(j, path, "start", 0.0, 0.0, 600.0);
    // A missing length becomes -1, which an explicit value can't be, so a length of 0 stays
    // distinguishable.
    l.length = r.Number(j, path, "length", -1.0, 0.0, 600.0);
    l.gain = r.Number(j, path, "gain", 1.0, 0.0, 16.0);
    l.duty = r.Number(j, path, "duty", 0.5, 0.01, 0.99);
    l.damping = r.Number(j, path, "damping", l.damping, 0.5, 1.0);
    l.drive = r.Number(j, path, "drive", 0.0, 0.0, 100.0);

    if (const json* e = r.Member(j, "envelope")) {
        const std::string p = Reader::Join(path, "envelope");
        r.Object(*e, p, {"attack", "decay", "sustain", "release", "curve"});
        // The current member serves as the fallback, so an envelope that gives only some fields
        // keeps the defaults for the rest.
        l.envelope.attack = r.Number(*e, p, "attack", l.envelope.attack, 0.0005, 60.0);
        l.envelope.decay = r.Number(*e, p, "decay", l.envelope.decay, 0.001, 60.0);
        l.envelope.sustain = r.Number(*e, p, "sustain", l.envelope.sustain, 0.0, 1.0);
        l.envelope.release = r.Number(*e, p, "release", l.envelope.release, 0.001, 60.0);
        l.envelope.curve = r.Number(*e, p, "curve", l.envelope.curve, 0.5, 12.0);
    }
    if (const json* s = r.Member(j, "sweep")) {
        const std::string p = Reader::Join(path, "sweep");
        r.Object(*s, p, {"from", "to", "time", "curve"});
        l.sweep.from = r.Number(*s, p, "from", 0.0, -96.0, 96.0);
        l.sweep.to = r.Number(*s, p, "to", 0.0, -96.0, 96.0);
        // SweepAt treats a time of zero or less as no sweep, so a sweep that is present must give
        // a positive one.
        l.sweep.time = r.RequiredNumber(*s, p, "time", 0.0001, 60.0);
        l.sweep.curve = r.Number(*s, p, "curve", 1.0, 0.1, 12.0);
    }
    if (const json* v = r.Member(j, "vibrato")) {
        const std::string p = Reader::Join(path, "vibrato");
        r.Object(*v, p, {"rate", "depth", "delay"});
        l.vibrato.rate = r.RequiredNumber(*v, p, "rate", 0.0, 200.0);
        l.vibrato.depth = r.RequiredNumber(*v, p, "depth", 0.0, 24.0);
        l.vibrato.delay = r.Number(*v, p, "delay", 0.0, 0.0, 60.0);
    }
    if (const json* f = r.Member(j, "filters")) {
        const std::string p = Reader::Join(path, "filters");
        if (!f->is_array()) r.Fail(p, "must be an array");
        for (std::size_t i = 0; i < f->size(); ++i)
            l.filters.push_back(ParseFilter(r, (*f)[i], Reader::Index(p, i)));
    }
    if (const json* rep = r.Member(j, "repeat")) {
        const std::string p = Reader::Join(path, "repeat");
        r.Object(*rep, p, {"count", "interval", "interval_end", "gain_end", "semitone_step"});
        // The cast drops the fraction, so 3.7 becomes 3. The range is checked first, which
        // guarantees at least 1.
        l.repeat.count = static_cast<int>(r.RequiredNumber(*rep, p, "count", 1.0, 1000.0));
        l.repeat.interval = r.RequiredNumber(*rep, p, "interval", 0.0, 60.0);
        // As with length, -1 marks a missing value.
        l.repeat.intervalEnd = r.Number(*rep, p, "interval_end", -1.0, 0.0, 60.0);
        l.repeat.gainEnd = r.Number(*rep, p, "gain_end", 1.0, 0.0, 16.0);
        l.repeat.semitoneStep = r.Number(*rep, p, "semitone_step", 0.0, -24.0, 24.0);
    }
    return l;
}

std::vector<Layer> ParseLayers(const Reader& r, const json& j, const std::string& path, bool inInstrument) {
    // An empty list is refused, so each instrument has at least one layer, and a top-level
    // "layers" key can't be present but empty.
    if (!j.is_array() || j.empty()) r.Fail(path, "must be a non-empty array");
    std::vector<Layer> layers;
    for (std::size_t i = 0; i < j.size(); ++i)
        layers.push_back(ParseLayer(r, j[i], Reader::Index(path, i), inInstrument));
    return layers;
}

// The type is read before the keys are checked because each type allows its own set of fields.
Effect ParseEffect(const Reader& r, const json& j, const std::string& path) {
    if (!j.is_object()) r.Fail(path, "must be an object");
    const std::string type = r.String(j, path, "type", "");
    Effect e;
    if (type == "delay") {
        r.Object(j, path, {"type", "time", "feedback", "mix"});
        e.type = EffectType::Delay;
        e.time = r.RequiredNumber(j, path, "time", 0.001, 5.0);
        e.feedback = r.Number(j, path, "feedback", e.feedback, 0.0, 0.95);
        e.mix = r.Number(j, path, "mix", e.mix, 0.0, 1.0);
    } else if (type == "drive") {
        r.Object(j, path, {"type", "amount"});
        e.type = EffectType::Drive;
        e.drive = r.RequiredNumber(j, path, "amount", 0.01, 100.0);
    } else {
        // Every other type is taken as a filter. ParseFilter checks the keys and rejects names it
        // doesn't know, so a misspelt "delay" is reported as an unknown filter type or an unknown
        // field.
        e.type = EffectType::Filter;
        e.filter = ParseFilter(r, j, path);
    }
    return e;
}

// Parses one pattern token ("C5", "x:0.6", "C5+E5:0.8") into frequencies and a velocity.
void ParseToken(const Reader& r, const std::string& token, const std::string& field, double defaultFreq,
                double transpose, std::vector<double>& freqs, double& velocity) {
    // "C5+E5:0.8" splits into the notes "C5+E5" and the velocity 0.8, which applies to the whole
    // chord. Without a colon the velocity is 1.
    std::string notes = token;
    velocity = 1.0;
    if (const auto colon = token.find(':'); colon != std::string::npos) {
        notes = token.substr(0, colon);
        char* end = nullptr;
        const std::string v = token.substr(colon + 1);
        velocity = std::strtod(v.c_str(), &end);
        // *end catches text after the number, as in "0.5a" or a second colon. The empty check is
        // separate because strtod stops at the terminator for an empty string, which would look
        // like success.
        if (v.empty() || *end != '\0' || velocity < 0.0 || velocity > 4.0) {
            r.Fail(field, "bad velocity in '" + token + "'");
        }
    }
    // The caller reuses this vector for each token, so the previous chord has to go.
    freqs.clear();
    std::size_t begin = 0;
    // Using <= rather than < gives "C5+" a final empty name, which fails the note lookup instead
    // of being ignored.
    while (begin <= notes.size()) {
        const std::size_t plus = notes.find('+', begin);
        const std::string name =
            notes.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin);
        double freq = defaultFreq;
        // "x" plays the track's default frequency. NoteFrequency isn't called for it, so freq
        // keeps the value set above.
        if (name != "x" && !NoteFrequency(name, freq)) r.Fail(field, "unknown note '" + name + "'");
        // Transposing applies to "x" as well as to named notes; 12 semitones double the frequency.
        freqs.push_back(freq * std::pow(2.0, transpose / 12.0));
        if (plus == std::string::npos) break;
        begin = plus + 1;
    }
}

struct PatternStep {
    std::string token;
    std::string field;  // where the token came from, for errors
};

// The steps of a pattern given as one string or a list of strings; '|' bar marks are dropped.
std::vector<PatternStep> PatternSteps(const Reader& r, const json* pattern, const std::string& path) {
    if (pattern == nullptr) r.Fail(path, "is required");
    std::vector<PatternStep> steps;
    // Lines are split at whitespace, and steps from several strings run on as one sequence, each
    // keeping the path of its own string for later errors. A bar mark takes no time and must stand
    // alone: "C4|" stays one token and is later refused as a note.
    auto addLine = [&](const json& line, const std::string& field) {
        if (!line.is_string()) r.Fail(field, "must be a string");
        std::istringstream in(line.get<std::string>());
        for (std::string tok; in >> tok;) {
            if (tok != "|") steps.push_back({tok, field});
        }
    };
    if (pattern->is_array()) {
        for (std::size_t i = 0; i < pattern->size(); ++i) addLine((*pattern)[i], Reader::Index(path, i));
    } else {
        addLine(*pattern, path);
    }
    // At least one step also keeps the pattern length above zero, without which the repeat loop in
    // ParseTrack would never advance.
    if (steps.empty()) r.Fail(path, "has no steps");
    return steps;
}

// One pass of a pattern as notes from beat 0: '.' rests, '-' holds what sounds one more step.
std::vector<NoteEvent> PatternNotes(const Reader& r, const std::vector<PatternStep>& steps, double step,
                                    double defaultFreq, double transpose) {
    std::vector<NoteEvent> notes;
    // Indices into notes of the latest chord. Indices stay valid when push_back moves the vector's
    // storage, where pointers would not.
    std::vector<std::size_t> sounding;
    std::vector<double> freqs;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const auto& [tok, field] = steps[s];
        if (tok == ".") {
            // After a rest there is nothing left to hold. With a step of 0.5, "C4 - . -" gives one
            // note of 1 beat, and the last '-' does nothing.
            sounding.clear();
        } else if (tok == "-") {
            for (std::size_t n : sounding) notes[n].lengthBeats += step;
        } else {
            double velocity = 1.0;
            ParseToken(r, tok, field, defaultFreq, transpose, freqs, velocity);
            sounding.clear();
            // All notes of a chord share start, length and velocity, and a following '-' lengthens
            // them together.
            for (double f : freqs) {
                sounding.push_back(notes.size());
                notes.push_back({static_cast<double>(s) * step, f, step, velocity});
            }
        }
    }
    return notes;
}

// The recipe must already hold its instruments, as the name is looked up here. The pattern is
// expanded once from beat 0 and then copied along the timeline.
Track ParseTrack(const Reader& r, const json& j, const std::string& path, const Recipe& recipe,
                 double totalBeats) {
    r.Object(j, path, {"instrument", "gain", "step", "start", "pattern", "note", "transpose", "repeat"});
    Track t;
    t.instrument = r.String(j, path, "instrument", "");
    if (recipe.instruments.find(t.instrument) == recipe.instruments.end()) {
        r.Fail(Reader::Join(path, "instrument"), "no instrument named '" + t.instrument + "'");
    }
    t.gain = r.Number(j, path, "gain", 1.0, 0.0, 16.0);
    const double step = r.Number(j, path, "step", 0.25, 0.01, 64.0);
    const double start = r.Number(j, path, "start", 0.0, 0.0, totalBeats);
    const double defaultFreq = r.Frequency(j, path, "note", 261.6255653);
    const double transpose = r.Number(j, path, "transpose", 0.0, -48.0, 48.0);
    bool repeat = true;
    if (const json* rep = r.Member(j, "repeat")) {
        if (!rep->is_boolean()) r.Fail(Reader::Join(path, "repeat"), "must be true or false");
        repeat = rep->get<bool>();
    }

    const auto steps = PatternSteps(r, r.Member(j, "pattern"), Reader::Join(path, "pattern"));
    const std::vector<NoteEvent> once = PatternNotes(r, steps, step, defaultFreq, transpose);
    // Counts rests and holds too, so a pattern that ends in silence keeps its full length when it
    // repeats.
    const double patternBeats = static_cast<double>(steps.size()) * step;
    // The small margin absorbs rounding in totalBeats, which was converted to seconds and back, so
    // no extra pass starts at the very end. Sixteen steps of 0.25 make 4 beats, and 32 beats then
    // take eight passes at offsets 0 to 28.
    for (double offset = start; offset < totalBeats - 1e-9; offset += patternBeats) {
        // Each note is copied because once is reused, unshifted, for the next pass.
        for (NoteEvent n : once) {
            n.beat += offset;
            // Notes that would start at the end or later are dropped. One that starts earlier
            // keeps its full length, even if it reaches past the end.
            if (n.beat < totalBeats - 1e-9) t.notes.push_back(n);
        }
        if (!repeat) break;
    }
    return t;
}

}  // namespace

Recipe ParseRecipe(const json& j, const std::string& file) {
    const Reader r(file);
    r.Object(j, "",
             {"type", "sample_rate", "duration", "seed", "tempo", "beats_per_bar", "bars", "fade_in",
              "fade_out", "layers", "instruments", "tracks", "effects", "level"});
    Recipe recipe;
    recipe.file = file;
    const std::string type = r.String(j, "", "type", "");
    if (type != "effect" && type != "music") r.Fail("type", "must be \"effect\" or \"music\"");
    recipe.isMusic = type == "music";
    recipe.sampleRate = static_cast<int>(r.Number(j, "", "sample_rate", 44100.0, 8000.0, 96000.0));
    // The upper limit is the largest 32-bit unsigned value, which a double holds exactly, so the
    // cast can't overflow.
    recipe.seed = static_cast<std::uint32_t>(r.Number(j, "", "seed", 1.0, 0.0, 4294967295.0));
    recipe.tempo = r.Number(j, "", "tempo", 120.0, 20.0, 1000.0);
    recipe.beatsPerBar = static_cast<int>(r.Number(j, "", "beats_per_bar", 4.0, 1.0, 32.0));
    recipe.fadeIn = r.Number(j, "", "fade_in", recipe.fadeIn, 0.0, 1.0);
    recipe.fadeOut = r.Number(j, "", "fade_out", recipe.fadeOut, 0.0, 5.0);
    if (recipe.isMusic) {
        if (j.contains("duration")) r.Fail("duration", "music takes its length from tempo and bars");
        recipe.bars = static_cast<int>(r.RequiredNumber(j, "", "bars", 1.0, 256.0));
        // Eight bars of 4 beats at tempo 120 give 8 * 4 * 60 / 120 = 16 seconds.
        recipe.duration = recipe.bars * recipe.beatsPerBar * 60.0 / recipe.tempo;
        // Set before "level" is read below, where it serves as the fallback, so an explicit
        // loudness_db still wins.
        recipe.level.loudnessDb = -20.0;
    } else {
        recipe.duration = r.RequiredNumber(j, "", "duration", 0.005, 30.0);
    }

    if (const json* layers = r.Member(j, "layers")) recipe.layers = ParseLayers(r, *layers, "layers", false);
    if (const json* instruments = r.Member(j, "instruments")) {
        if (!instruments->is_object()) r.Fail("instruments", "must be an object");
        for (const auto& [name, value] : instruments->items()) {
            // The name becomes part of the path, so errors point to the instrument, as in
            // "instruments.bass.layers[0].wave".
            const std::string p = "instruments." + name;
            r.Object(value, p, {"layers", "gain"});
            Instrument inst;
            inst.gain = r.Number(value, p, "gain", 1.0, 0.0, 16.0);
            const json* layers = r.Member(value, "layers");
            if (layers == nullptr) r.Fail(p + ".layers", "is required");
            inst.layers = ParseLayers(r, *layers, p + ".layers", true);
            recipe.instruments.emplace(name, std::move(inst));
        }
    }
    if (const json* tracks = r.Member(j, "tracks")) {
        if (!tracks->is_array()) r.Fail("tracks", "must be an array");
        // Undoes the conversion above for music and gives effects a beat count from their
        // duration: 2 seconds at tempo 120 are 4 beats.
        const double totalBeats = recipe.duration * recipe.tempo / 60.0;
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            recipe.tracks.push_back(
                ParseTrack(r, (*tracks)[i], Reader::Index("tracks", i), recipe, totalBeats));
        }
    }
    // Instruments alone make no sound, since only layers and tracks start any.
    if (recipe.layers.empty() && recipe.tracks.empty()) r.Fail("layers", "a recipe needs layers or tracks");
    if (const json* effects = r.Member(j, "effects")) {
        if (!effects->is_array()) r.Fail("effects", "must be an array");
        for (std::size_t i = 0; i < effects->size(); ++i) {
            // The effects keep the order of the file.
            recipe.effects.push_back(ParseEffect(r, (*effects)[i], Reader::Index("effects", i)));
        }
    }
    if (const json* level = r.Member(j, "level")) {
        r.Object(*level, "level", {"loudness_db", "peak_db"});
        recipe.level.loudnessDb =
            r.Number(*level, "level", "loudness_db", recipe.level.loudnessDb, -60.0, 0.0);
        recipe.level.peakDb = r.Number(*level, "level", "peak_db", recipe.level.peakDb, -60.0, 0.0);
    }
    return recipe;
}

Recipe LoadRecipe(const std::filesystem::path& path) {
    // Error messages carry only the file name, without its folders.
    const std::string file = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(file, "(file)", "cannot be read");
    // The last two arguments turn off exceptions and allow comments in the JSON. A syntax error
    // therefore gives a discarded value, which is reported as a RecipeError like other faults in a
    // recipe.
    json j = json::parse(in, nullptr, false, true);
    if (j.is_discarded()) throw RecipeError(file, "(file)", "is not valid JSON");
    return ParseRecipe(j, file);
}

}  // namespace sound_synth

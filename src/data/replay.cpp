/*
 * Turns a recorded run into the bytes of a replay file and back, packing equal frames into runs.
 * ReplayWriter collects frames between Begin and Finish, EncodeReplay puts a header before them
 * and a checksum after them, and Read undoes that, handing out a Replay once its checks have
 * passed. ReplayReader then unpacks the runs frame by frame. Numbers pass through Out and In, so
 * the order of writes must match the order of reads, field for field.
 */
#include "data/replay.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vf {
namespace {

uint32_t Checksum(std::string_view bytes) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

std::string Hex(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// --- writing -------------------------------------------------------------------------------------

class Out {
public:
    explicit Out(std::string& bytes) : bytes_(bytes) {}
    template <class T>
    void Put(T value) {
        using U =
            std::conditional_t<sizeof(T) == 8, uint64_t,
                               std::conditional_t<sizeof(T) == 4, uint32_t,
                                                  std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>;
        // Floats are stored as their bit pattern and come back exactly; the shifts put the low
        // byte first on any machine.
        const U bits = std::bit_cast<U>(value);
        for (size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    }
    // Seven bits a byte, lowest group first, with the top bit set while more follow: 300 becomes
    // 0xAC 0x02, and a value below 128 takes one byte.
    void Varint(uint64_t value) {
        while (value >= 0x80) {
            bytes_.push_back(static_cast<char>((value & 0x7f) | 0x80));
            value >>= 7;
        }
        bytes_.push_back(static_cast<char>(value));
    }

private:
    std::string& bytes_;
};

// Folds the sign into the lowest bit so that small differences either way make short varints: 0,
// -1, 1, -2 become 0, 1, 2, 3.
uint64_t ZigZag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
int64_t UnZigZag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// Put takes its width from the type it is given, so the field types are part of the format and
// ReadClock must name the same ones in the same order. The casts pin two integers to 4 and 8
// bytes.
void WriteClock(Out& out, const engine::FrameClockState& c) {
    out.Put(c.time.deltaTime);
    out.Put(c.time.unscaledDeltaTime);
    out.Put(c.time.time);
    out.Put(c.time.unscaledTime);
    out.Put(c.time.realtimeSinceStartup);
    out.Put(c.time.timeScale);
    out.Put(c.time.fixedDeltaTime);
    out.Put(c.time.maximumDeltaTime);
    out.Put(static_cast<int32_t>(c.time.maxFixedStepsPerFrame));
    out.Put(static_cast<int64_t>(c.time.frameCount));
    out.Put(c.clockNow);
    out.Put(c.lastRealtime);
    out.Put(c.startRealtime);
    out.Put(c.fixedAccumulator);
}

// --- reading -------------------------------------------------------------------------------------

// Reads in order and keeps the first problem with the byte where it was met.
class In {
public:
    // `base`: where `bytes` begins in the file, for the messages.
    explicit In(std::string_view bytes, size_t base = 0) : bytes_(bytes), base_(base) {}
    size_t at() const { return at_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    void Fail(size_t at, const std::string& what) {
        if (error_.empty()) error_ = "byte " + std::to_string(base_ + at) + ": " + what;
    }

    template <class T>
    T Get(const char* what) {
        using U =
            std::conditional_t<sizeof(T) == 8, uint64_t,
                               std::conditional_t<sizeof(T) == 4, uint32_t,
                                                  std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>;
        // After a failure, reads return zero and do not advance, so a caller can read a row of
        // fields and check failed() once at the end.
        if (failed()) return T{};
        if (bytes_.size() - at_ < sizeof(T)) {
            Fail(at_, std::string("the file ends inside the ") + what);
            return T{};
        }
        U bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<U>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
        at_ += sizeof(T);
        return std::bit_cast<T>(bits);
    }
    // A finite number, else a problem named `what`.
    template <class T>
    T Finite(const char* what) {
        const size_t at = at_;
        const T v = Get<T>(what);
        if (!failed() && !std::isfinite(v)) Fail(at, std::string("the ") + what + " is not a number");
        return v;
    }
    uint64_t Varint(const char* what) {
        uint64_t value = 0;
        const size_t start = at_;
        // Ten groups of seven bits, at shifts 0 to 63, cover 64 bits; an eleventh byte is refused.
        // A Get that fails yields 0, which has no continuation bit and ends the loop.
        for (int shift = 0; !failed(); shift += 7) {
            if (shift > 63) {
                Fail(start, std::string("the ") + what + " is too long");
                return 0;
            }
            const auto byte = Get<uint8_t>(what);
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) break;
        }
        return value;
    }

private:
    std::string_view bytes_;
    size_t base_ = 0;
    size_t at_ = 0;
    std::string error_;
};

engine::FrameClockState ReadClock(In& in) {
    engine::FrameClockState c;
    c.time.deltaTime = in.Finite<float>("frame clock");
    c.time.unscaledDeltaTime = in.Finite<float>("frame clock");
    c.time.time = in.Finite<double>("frame clock");
    c.time.unscaledTime = in.Finite<double>("frame clock");
    c.time.realtimeSinceStartup = in.Finite<double>("frame clock");
    c.time.timeScale = in.Finite<float>("frame clock");
    c.time.fixedDeltaTime = in.Finite<float>("frame clock");
    const size_t stepAt = in.at();
    // stepAt lies just after the step, so its 4 bytes are taken back for the message. A NaN has
    // already failed in Finite.
    if (!in.failed() && !(c.time.fixedDeltaTime > 0)) in.Fail(stepAt - 4, "the physics step is not above 0");
    c.time.maximumDeltaTime = in.Finite<float>("frame clock");
    c.time.maxFixedStepsPerFrame = in.Get<int32_t>("frame clock");
    c.time.frameCount = in.Get<int64_t>("frame clock");
    c.clockNow = in.Finite<double>("frame clock");
    c.lastRealtime = in.Finite<double>("frame clock");
    c.startRealtime = in.Finite<double>("frame clock");
    c.fixedAccumulator = in.Finite<double>("frame clock");
    return c;
}

// Checks the runs of frames: well formed, known flags and answers, as many frames as claimed.
std::string CheckFrames(std::string_view frames, size_t offset, uint32_t claimed) {
    In in(frames, offset);
    uint64_t count = 0;
    int64_t ticks = 0;
    while (!in.failed() && in.at() < frames.size()) {
        const size_t runAt = in.at();
        const uint64_t n = in.Varint("frame count");
        ticks += UnZigZag(in.Varint("frame time"));
        const auto flags = in.Get<uint8_t>("frame flags");
        if (in.failed()) break;
        if (n == 0) in.Fail(runAt, "a run of no frames");
        // The running sum must fit ReplayFrame::ticks, since Next casts it to 32 bits.
        if (ticks <= 0 || ticks > UINT32_MAX) in.Fail(runAt, "a frame time that is not above 0");
        if ((flags & ~kReplayKnownFlags) != 0) in.Fail(in.at() - 1, "unknown frame flags");
        if ((flags & kReplaySecondAnswer) != 0 && (flags & kReplayAnswerFollows) == 0)
            in.Fail(in.at() - 1, "a second answer without a first");
        const int answers =
            ((flags & kReplayAnswerFollows) ? 1 : 0) + ((flags & kReplaySecondAnswer) ? 1 : 0);
        for (int a = 0; a < answers && !in.failed(); ++a) {
            const size_t answerAt = in.at();
            const auto answer = static_cast<uint8_t>(in.Get<uint8_t>("answer") & ~kReplayAnswerByKeys);
            // None is refused because a frame without an answer leaves the flag clear instead. The
            // keys' bit is already masked off, so 0x83 counts as answer 3.
            if (!in.failed() && (answer == 0 || answer >= static_cast<uint8_t>(ReplayAnswer::Count)))
                in.Fail(answerAt, "an unknown answer " + std::to_string(answer));
            // A run repeats its whole frame, so a longer one would give the same press again on
            // each frame.
            if (!in.failed() && n != 1) in.Fail(runAt, "an answer repeated over several frames");
        }
        count += n;
        if (count > claimed) in.Fail(runAt, "more frames than the " + std::to_string(claimed) + " claimed");
    }
    if (!in.failed() && count != claimed)
        in.Fail(frames.size(),
                std::to_string(count) + " frames, not the " + std::to_string(claimed) + " claimed");
    return in.error();
}

// A null contentHash skips the content check. The mark and format are judged before the checksum,
// so a file of another format is named as such and not as damaged; the content hash is compared
// only once the checksum has matched.
ReplayRead Read(std::string_view bytes, const uint64_t* contentHash) {
    ReplayRead result;
    In in(bytes);
    if (bytes.size() < kReplayMagic.size() || bytes.substr(0, kReplayMagic.size()) != kReplayMagic) {
        result.error = "byte 0: not a replay (it does not start with \"VFRP\")";
        return result;
    }
    for (size_t i = 0; i < kReplayMagic.size(); ++i) in.Get<uint8_t>("mark");
    Replay r;
    r.format = in.Get<uint16_t>("format");
    if (!in.failed() && r.format != kReplayFormat) {
        result.error = "byte 4: replay format " + std::to_string(r.format) + "; this build reads format " +
                       std::to_string(kReplayFormat);
        return result;
    }
    // Everything after the format is covered by the checksum at the end.
    if (bytes.size() >= 10) {
        // A text too short for the mark, format and checksum skips this and is refused because a
        // read runs past its end.
        const size_t sumAt = bytes.size() - 4;
        In tail(bytes.substr(sumAt));
        const auto stored = tail.Get<uint32_t>("checksum");
        if (stored != Checksum(bytes.substr(0, sumAt))) {
            result.error =
                "byte " + std::to_string(sumAt) +
                ": the checksum does not match the bytes before it (the file is damaged or cut short)";
            return result;
        }
    }
    r.start.contentHash = in.Get<uint64_t>("content hash");
    if (!in.failed() && contentHash && r.start.contentHash != *contentHash) {
        result.error = "byte 6: made with content " + Hex(r.start.contentHash) +
                       "; this build's content is " + Hex(*contentHash) +
                       " (trap patterns, difficulty table or play settings differ)";
        return result;
    }
    r.start.seed = in.Get<uint64_t>("seed");
    r.start.character = in.Get<int32_t>("character");
    const size_t rateAt = in.at();
    r.start.tickRate = in.Get<uint32_t>("tick rate");
    if (!in.failed() && r.start.tickRate == 0) in.Fail(rateAt, "a tick rate of 0");
    r.start.clock = ReadClock(in);
    r.claim.meter = in.Finite<float>("meter");
    r.claim.gold = in.Get<int32_t>("gold");
    r.claim.hits = in.Get<int32_t>("hits");
    r.claim.frames = in.Get<uint32_t>("frame total");
    const size_t lengthAt = in.at();
    const auto length = in.Get<uint32_t>("length of the frames");
    // The frames must fill exactly the space between the header and the 4-byte checksum. They
    // start at byte 138, so a file of 152 bytes must give a length of 10.
    if (!in.failed() && (bytes.size() < 4 || length != bytes.size() - 4 - in.at()))
        in.Fail(lengthAt, "the frames' length " + std::to_string(length) + " does not fit the file");
    if (!in.failed()) {
        r.frames = std::string(bytes.substr(in.at(), length));
        // The offset makes CheckFrames report positions in the file. Its error goes straight into
        // the result; the outer reader has not failed, so the next line leaves it alone.
        result.error = CheckFrames(r.frames, in.at(), r.claim.frames);
    }
    if (in.failed()) result.error = in.error();
    if (!result.error.empty()) return result;
    // Set only here, so a result carries either a replay or an error.
    result.replay = std::move(r);
    return result;
}

}  // namespace

ReplayRead ReadReplay(std::string_view bytes, uint64_t contentHash) {
    return Read(bytes, &contentHash);
}

ReplayRead ReadReplayAnyContent(std::string_view bytes) {
    return Read(bytes, nullptr);
}

std::string EncodeReplay(const Replay& replay) {
    std::string bytes;
    bytes.reserve(200 + replay.frames.size());
    Out out(bytes);
    bytes.append(kReplayMagic);
    out.Put(replay.format);
    out.Put(replay.start.contentHash);
    out.Put(replay.start.seed);
    out.Put(replay.start.character);
    out.Put(replay.start.tickRate);
    WriteClock(out, replay.start.clock);
    out.Put(replay.claim.meter);
    out.Put(replay.claim.gold);
    out.Put(replay.claim.hits);
    out.Put(replay.claim.frames);
    out.Put(static_cast<uint32_t>(replay.frames.size()));
    bytes.append(replay.frames);
    // The argument is worked out before Put appends, so the sum covers everything from the mark to
    // the last frame.
    out.Put(Checksum(bytes));
    return bytes;
}

// --- the writer ------------------------------------------------------------------------------------

void ReplayWriter::Begin(const ReplayStart& start) {
    replay_.start = start;
    replay_.frames.clear();
    replay_.frames.reserve(kReserveBytes);
    recording_ = true;
    runCount_ = 0;
    // The first run is stored as a difference to 0, the base CheckFrames and ReplayReader start
    // from too.
    lastTicks_ = 0;
    frames_ = 0;
}

// Holds the current run back in run_ and runCount_ until a different frame arrives. Frames given
// before Begin or after Finish are dropped uncounted.
void ReplayWriter::Frame(const ReplayFrame& frame) {
    if (!recording_) return;
    ++frames_;
    // A frame with an answer starts a run of its own even when it equals the one before, because
    // CheckFrames accepts answers only in runs of one.
    const bool sameRun = runCount_ > 0 && frame == run_ && frame.answer == ReplayAnswer::None &&
                         frame.answer2 == ReplayAnswer::None;
    if (sameRun && runCount_ < UINT32_MAX) {
        ++runCount_;
        return;
    }
    FlushRun();
    run_ = frame;
    runCount_ = 1;
}

namespace {
// The answer values stay below 0x80, which leaves the top bit free for the keys' mark.
uint8_t AnswerByte(ReplayAnswer answer, bool byKeys) {
    return static_cast<uint8_t>(static_cast<uint8_t>(answer) | (byKeys ? kReplayAnswerByKeys : 0));
}
}  // namespace

// Encodes the held run and leaves none, so a second call adds nothing. Three frames of 16 ticks
// and then one of 17, all without flags, give the bytes 3, 32, 0 and 1, 2, 0.
void ReplayWriter::FlushRun() {
    if (runCount_ == 0) return;
    Out out(replay_.frames);
    out.Varint(runCount_);
    // Widened before subtracting: a shorter frame after a longer one gives a negative difference,
    // where 32-bit unsigned values would wrap.
    out.Varint(ZigZag(static_cast<int64_t>(run_.ticks) - static_cast<int64_t>(lastTicks_)));
    lastTicks_ = run_.ticks;
    const bool answer = run_.answer != ReplayAnswer::None;
    const bool second = answer && run_.answer2 != ReplayAnswer::None;
    // The two answer flags come from the answer fields alone, so they agree with the bytes that
    // follow. A second answer without a first is left out.
    const auto flags =
        static_cast<uint8_t>((run_.flags & ~(kReplayAnswerFollows | kReplaySecondAnswer)) |
                             (answer ? kReplayAnswerFollows : 0) | (second ? kReplaySecondAnswer : 0));
    out.Put(flags);
    if (answer) out.Put(AnswerByte(run_.answer, run_.answerByKeys));
    if (second) out.Put(AnswerByte(run_.answer2, run_.answer2ByKeys));
    runCount_ = 0;
}

// Flushes the run still held back, without which the last frames would be missing. The caller's
// frame count is replaced by the writer's own, because reading compares it with the runs. The
// replay is returned as a copy.
Replay ReplayWriter::Finish(ReplayClaim claim) {
    FlushRun();
    recording_ = false;
    claim.frames = frames_;
    replay_.claim = claim;
    return replay_;
}

// --- the reader -------------------------------------------------------------------------------------

bool ReplayReader::Next(ReplayFrame& out) {
    // Decodes a run when the one before is used up, then hands it out once per frame. frames_ is a
    // view, so the Replay must outlive the reader.
    if (left_ == 0) {
        if (at_ >= frames_.size()) return false;
        // Each run gets a reader whose positions start at 0, so the run's length is added to at_
        // once it is accepted.
        In in(frames_.substr(at_));
        const uint64_t n = in.Varint("frame count");
        const int64_t ticks = static_cast<int64_t>(run_.ticks) + UnZigZag(in.Varint("frame time"));
        const auto flags = in.Get<uint8_t>("frame flags");
        const auto byte1 = (flags & kReplayAnswerFollows) ? in.Get<uint8_t>("answer") : uint8_t{0};
        const auto byte2 = (flags & kReplaySecondAnswer) ? in.Get<uint8_t>("answer") : uint8_t{0};
        const auto answer = static_cast<uint8_t>(byte1 & ~kReplayAnswerByKeys);
        const auto answer2 = static_cast<uint8_t>(byte2 & ~kReplayAnswerByKeys);
        if (in.failed() || n == 0 || ticks <= 0 || answer >= static_cast<uint8_t>(ReplayAnswer::Count) ||
            answer2 >= static_cast<uint8_t>(ReplayAnswer::Count)) {
            // Moving to the end makes later calls return false too, and done() true.
            at_ = frames_.size();  // checked when read; only a replay built by hand gets here
            return false;
        }
        at_ += in.at();
        // The two answer flags are taken off, since the answers stand in fields of their own.
        run_ = {static_cast<uint32_t>(ticks),
                static_cast<uint8_t>(flags & ~(kReplayAnswerFollows | kReplaySecondAnswer)),
                static_cast<ReplayAnswer>(answer),
                static_cast<ReplayAnswer>(answer2),
                (byte1 & kReplayAnswerByKeys) != 0,
                (byte2 & kReplayAnswerByKeys) != 0};
        left_ = static_cast<uint32_t>(n);
    }
    --left_;
    ++read_;
    out = run_;
    return true;
}

}  // namespace vf

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace vf {

// A run's replay: how it started and, frame by frame, the time the frame took and the inputs the
// run controller read. The file, all numbers little-endian:
//   "VFRP"  u16 format  u64 content hash  u64 seed  i32 character  u32 ticks per second
//   the frame clock (see WriteClock)  the result it claims (f32 meter,
//   i32 gold, i32 hits, u32 frames)  u32 length of the frames  the frames  u32 checksum
// The frames are runs of equal frames: a varint count, the frame's ticks as a zigzag varint
// difference to the run before, a flag byte (ReplayFlag) and, with kReplayAnswerFollows and
// kReplaySecondAnswer, one or two answer bytes (ReplayAnswer, with kReplayAnswerByKeys set when the
// answer came from the keys' press of the focused button).
inline constexpr uint16_t kReplayFormat = 2;
inline constexpr std::string_view kReplayMagic = "VFRP";
// A replayed run reaches the meter its replay claims when within this many meters: the same build
// makes the same numbers, and this only forgives the float rounding of printing and reading one.
inline constexpr float kReplayMeterTolerance = 1e-3f;

// What the run controller read in one frame.
enum ReplayFlag : uint8_t {
    kReplayLeft = 1,
    kReplayRight = 2,
    kReplayJump = 4,    // the jump/grab press
    kReplayEscape = 8,  // the pause key (Escape or Pause) went down
    kReplayOffer = 16,  // the continue offer could be made (a video was ready) when it was asked
    kReplaySecondAnswer = 64,
    kReplayAnswerFollows = 128,
};
inline constexpr uint8_t kReplayKnownFlags = kReplayLeft | kReplayRight | kReplayJump | kReplayEscape |
                                             kReplayOffer | kReplaySecondAnswer | kReplayAnswerFollows;

// A press on a dialog or the HUD that the run controller answered, taken before the frame ran.
enum class ReplayAnswer : uint8_t {
    None,
    PauseButton,   // the HUD's pause button
    FocusLost,     // the window went to the background
    RetireYes,     // the retire dialog's Yes: the run ends
    RetireNo,      // the retire dialog's No: the run goes on after the countdown
    OfferRetry,    // the continue offer's button
    OfferDecline,  // the continue offer's close button
    VideoWatched,  // the continue video was watched: the run goes on
    VideoFailed,   // the continue video failed or was skipped: the results
    Count
};
// Set in an answer byte: the keys (Enter, Space, the pad) pressed the focused button, at the focus's
// turn within the frame rather than before the frame as a pointer press is.
inline constexpr uint8_t kReplayAnswerByKeys = 0x80;

struct ReplayFrame {
    uint32_t ticks = 0;  // the frame's time in ticks of the replay's tick rate
    uint8_t flags = 0;
    ReplayAnswer answer = ReplayAnswer::None;  // a second answer of the same frame is answer2
    ReplayAnswer answer2 = ReplayAnswer::None;
    bool answerByKeys = false;  // the answer is given at the focus's turn in the frame
    bool answer2ByKeys = false;
    bool operator==(const ReplayFrame&) const = default;
};

// How a run started: with these the run is made again exactly.
struct ReplayStart {
    uint64_t contentHash = 0;
    uint64_t seed = 0;  // of the run's random source
    int32_t character = 0;
    uint32_t tickRate = 60;
    engine::FrameClockState clock;
};

// What the run reached, as the replay claims it.
struct ReplayClaim {
    float meter = 0;
    int32_t gold = 0;
    int32_t hits = 0;
    uint32_t frames = 0;
    bool operator==(const ReplayClaim&) const = default;
};

struct Replay {
    uint16_t format = kReplayFormat;
    ReplayStart start;
    ReplayClaim claim;
    std::string frames;  // the encoded runs
};

// A replay read from bytes; on failure `error` names the byte where reading went wrong.
struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;
};

// Reads a replay made by this build: a file of another format or made with other content
// (`contentHash`) is refused with a message naming both; a damaged one names the byte.
ReplayRead ReadReplay(std::string_view bytes, uint64_t contentHash);
// The same without the content check (to say what a replay claims whatever made it).
ReplayRead ReadReplayAnyContent(std::string_view bytes);

// The whole file of `replay`.
std::string EncodeReplay(const Replay& replay);

// Records a run frame by frame into a buffer reserved at its start: a frame adds nothing to the
// heap until the reserve is used up (a run of well over ten minutes).
class ReplayWriter {
public:
    static constexpr size_t kReserveBytes = size_t{256} * 1024;

    void Begin(const ReplayStart& start);
    void Frame(const ReplayFrame& frame);
    bool recording() const { return recording_; }
    uint32_t frameCount() const { return frames_; }
    // The replay of the frames so far, claiming `claim` (its frame count is the writer's).
    Replay Finish(ReplayClaim claim);
    // The buffer the frames go to (its capacity is the reserve).
    const std::string& buffer() const { return replay_.frames; }

private:
    void FlushRun();

    Replay replay_;
    bool recording_ = false;
    ReplayFrame run_;
    uint32_t runCount_ = 0;
    uint32_t lastTicks_ = 0;
    uint32_t frames_ = 0;
};

// Walks a replay's frames one at a time without allocating.
class ReplayReader {
public:
    explicit ReplayReader(const Replay& replay) : frames_(replay.frames) {}
    // The next frame; false once the frames are over.
    bool Next(ReplayFrame& out);
    uint32_t framesRead() const { return read_; }
    // Every frame has been read.
    bool done() const { return left_ == 0 && at_ >= frames_.size(); }

private:
    std::string_view frames_;
    size_t at_ = 0;
    ReplayFrame run_;
    uint32_t left_ = 0;
    uint32_t read_ = 0;
};

}  // namespace vf

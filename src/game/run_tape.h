#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "data/replay.h"
#include "engine/fwd.h"
#include "framework/focus_navigator.h"

namespace vf {

// The per-frame controls of a run as the run controller reads them.
struct RunControls {
    bool left = false;
    bool right = false;
    bool jump = false;  // the jump/grab press
};

// Every run is recorded, and a replay can be played in a run's place. The application owns the
// one tape, moves the frame clock through it and hands it to the run controller (through the game
// scene's content) and to the screens that offer to watch a run.
//
// Recording: each frame the run controller asks for its controls, which are the live ones, noted
// with the frame's time; presses on the run's dialogs are noted as answers; when the run ends the
// replay goes to the listener set with SetRunEnded.
// Playing: the replay's start puts the engine's frame clock and random source where the recorded
// run had them; each frame the clock moves by the recorded frame time, the recorded answers and
// pause key are given to the dialogs and the controller gets the recorded controls. Live input has
// no say in the run. An answer the keys gave by pressing the focused button is noted as such and
// given again at the focus's turn within its frame, where the keys gave it.
class RunTape : public FocusPressWitness {
public:
    using RunEnded = std::function<void(const Replay&)>;
    using BestReplay = std::function<ReplayRead()>;

    // --- the application's side
    void SetContentHash(uint64_t hash) { contentHash_ = hash; }
    uint64_t contentHash() const { return contentHash_; }
    void SetClock(engine::FakeClock* clock) { clock_ = clock; }
    void SetRunEnded(RunEnded listener) { runEnded_ = std::move(listener); }
    // Where the best run's replay is read from (the data folder); none: there is none.
    void SetBestReplay(BestReplay source) { bestReplay_ = std::move(source); }

    // The frame about to run takes `ticks` of `tickRate` per second: the clock moves on by that
    // much. While a replay's run plays, the recorded frame time is taken instead, and the frame's
    // recorded answer and pause key are given to the game.
    void StepFrame(engine::Engine& engine, uint32_t ticks, uint32_t tickRate);

    // The next run plays `replay` (which must have this build's content) instead of being recorded.
    void Play(Replay replay);
    // A replay is loaded for the next run or its run is on.
    bool playing() const { return replay_.has_value(); }
    // The run of the replay has begun and every recorded frame has run.
    bool playbackOver() const { return playing() && begun_ && (over_ || !reader_ || reader_->done()); }
    // What the played run reached when it ended (or, before, so far); frames count the run's.
    const ReplayClaim& reached() const { return reached_; }
    const Replay* replay() const { return replay_ ? &*replay_ : nullptr; }
    // Back to recording (the replay's scene was left).
    void StopPlayback();
    // A best run's replay of this content is kept.
    bool HasBestReplay() const { return bestReplay_ && bestReplay_().replay.has_value(); }
    // Loads the best run's replay to play in the next run; false when there is none to play.
    bool PlayBestReplay();
    // The replay of the last run that ended while recording.
    const std::optional<Replay>& lastRecording() const { return lastRecording_; }

    // --- the run controller's side
    // How a run is set up: the character played and the seed of the run's random source.
    struct RunSetUp {
        int32_t character = 0;
        uint64_t seed = 0;
    };
    // The run begins, on its first frame before anything of it is laid out: `live` when recording,
    // the recorded set-up when playing (and the frame clock is put where the recorded run had it).
    RunSetUp BeginRun(engine::Engine& engine, RunSetUp live);
    // A frame of the run, first thing in its update, every frame; `escape`: the pause key went
    // down this frame.
    void Frame(bool escape);
    // The controls of this frame: `live` (noted) when recording, else the replay's.
    RunControls Controls(RunControls live);
    // Whether the continue offer can be made; `live` says whether a video is ready.
    bool ContinueOffer(bool live);
    // A press the run's dialogs or the HUD answered (recording; nothing while playing).
    void Answer(ReplayAnswer answer);
    // The run ended with these results (the frames are counted here).
    void EndRun(ReplayClaim result);
    // The run's scene goes without the run having ended: nothing is kept of it.
    void LeaveRun();

    // --- the focus's side
    void KeyPressBegins() override { keyPress_ = true; }
    void KeyPressEnds() override { keyPress_ = false; }
    void AtKeyTurn() override;

private:
    void CommitFrame();
    bool NextPlayedFrame(engine::Engine& engine);
    void Give(engine::Engine& engine, const ReplayFrame& frame);
    void GiveAnswers(const ReplayFrame& frame, bool byKeys);

    uint64_t contentHash_ = 0;
    engine::FakeClock* clock_ = nullptr;
    RunEnded runEnded_;
    BestReplay bestReplay_;

    ReplayWriter writer_;
    std::optional<Replay> lastRecording_;
    uint32_t stepTicks_ = 1;
    uint32_t stepRate_ = 60;
    uint32_t runRate_ = 60;  // the tick rate of the run being recorded
    ReplayFrame current_;
    bool frameOpen_ = false;
    ReplayAnswer pendingAnswers_[2] = {ReplayAnswer::None, ReplayAnswer::None};
    bool pendingByKeys_[2] = {false, false};
    bool keyPress_ = false;
    uint64_t step_ = 0;         // frames stepped
    uint64_t frameStep_ = 0;    // the step of the frame open for recording
    uint64_t keyTurnStep_ = 0;  // the step whose keyed answers were given

    std::optional<Replay> replay_;
    std::optional<ReplayReader> reader_;
    bool begun_ = false;
    bool over_ = false;
    bool releaseEscape_ = false;
    ReplayClaim reached_;
};

}  // namespace vf

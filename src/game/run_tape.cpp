#include "game/run_tape.h"

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/game_manager.h"

namespace vf {

namespace {
double Seconds(uint32_t ticks, uint32_t tickRate) {
    return static_cast<double>(ticks) / static_cast<double>(tickRate);
}
}  // namespace

// --- the frame clock -------------------------------------------------------------------------------

void RunTape::StepFrame(engine::Engine& engine, uint32_t ticks, uint32_t tickRate) {
    if (ticks == 0) ticks = 1;
    if (tickRate == 0) tickRate = 60;
    ++step_;
    stepTicks_ = ticks;
    stepRate_ = tickRate;
    if (releaseEscape_) {
        engine.input().KeyUp(engine::Key::Escape);
        releaseEscape_ = false;
    }
    if (playing() && begun_ && NextPlayedFrame(engine)) return;
    if (clock_) clock_->Advance(Seconds(ticks, tickRate));
}

bool RunTape::NextPlayedFrame(engine::Engine& engine) {
    if (over_ || !reader_) return false;
    if (!reader_->Next(current_)) {
        over_ = true;
        return false;
    }
    if (clock_) clock_->Advance(Seconds(current_.ticks, replay_->start.tickRate));
    Give(engine, current_);
    return true;
}

// The recorded player's presses, where the live ones would have come: before the frame runs (the
// keys' answers come at the focus's turn).
void RunTape::Give(engine::Engine& engine, const ReplayFrame& frame) {
    if (frame.flags & kReplayEscape) {
        engine.input().KeyDown(engine::Key::Escape);
        releaseEscape_ = true;
    }
    GiveAnswers(frame, false);
}

void RunTape::GiveAnswers(const ReplayFrame& frame, bool byKeys) {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    if (frame.answer != ReplayAnswer::None && frame.answerByKeys == byKeys) gm->ApplyAnswer(frame.answer);
    if (frame.answer2 != ReplayAnswer::None && frame.answer2ByKeys == byKeys) gm->ApplyAnswer(frame.answer2);
}

void RunTape::AtKeyTurn() {
    if (!playing() || !begun_ || over_ || keyTurnStep_ == step_) return;
    keyTurnStep_ = step_;
    GiveAnswers(current_, true);
}

// --- playing ---------------------------------------------------------------------------------------

void RunTape::Play(Replay replay) {
    replay_ = std::move(replay);
    reader_.reset();
    begun_ = false;
    over_ = false;
    reached_ = {};
}

bool RunTape::PlayBestReplay() {
    if (!bestReplay_) return false;
    ReplayRead best = bestReplay_();
    if (!best.replay) return false;
    Play(std::move(*best.replay));
    return true;
}

void RunTape::StopPlayback() {
    replay_.reset();
    reader_.reset();
    begun_ = false;
    over_ = false;
}

// --- the run -----------------------------------------------------------------------------------------

RunTape::RunSetUp RunTape::BeginRun(engine::Engine& engine, RunSetUp live) {
    frameOpen_ = false;
    pendingAnswers_[0] = pendingAnswers_[1] = ReplayAnswer::None;
    pendingByKeys_[0] = pendingByKeys_[1] = false;
    keyTurnStep_ = step_;  // the frame the run begins in has given its answers
    if (playing()) {
        const ReplayStart& start = replay_->start;
        if (clock_) clock_->Set(start.clock.clockNow);
        engine.RestoreFrameClock(start.clock);
        reader_.emplace(*replay_);
        begun_ = true;
        over_ = false;
        reached_ = {};
        // The first frame's controls; its time has already passed, as it had when recorded.
        if (!reader_->Next(current_)) over_ = true;
        return {start.character, start.seed};
    }
    ReplayStart start;
    start.contentHash = contentHash_;
    start.seed = live.seed;
    start.character = live.character;
    start.tickRate = stepRate_;
    start.clock = engine.frameClockState();
    runRate_ = stepRate_;
    writer_.Begin(start);
    return live;
}

void RunTape::Frame(bool escape) {
    if (playing()) {
        if (begun_ && !over_) ++reached_.frames;
        return;
    }
    if (!writer_.recording()) return;
    CommitFrame();
    current_ = {};
    // A step at another rate cannot happen within one process; it would count as the run's rate.
    current_.ticks = stepRate_ == runRate_ ? stepTicks_ : 1;
    current_.flags = escape ? kReplayEscape : 0;
    current_.answer = pendingAnswers_[0];
    current_.answer2 = pendingAnswers_[1];
    current_.answerByKeys = pendingByKeys_[0];
    current_.answer2ByKeys = pendingByKeys_[1];
    pendingAnswers_[0] = pendingAnswers_[1] = ReplayAnswer::None;
    pendingByKeys_[0] = pendingByKeys_[1] = false;
    frameOpen_ = true;
    frameStep_ = step_;
}

RunControls RunTape::Controls(RunControls live) {
    if (playing()) {
        if (!begun_ || over_) return {};
        return {(current_.flags & kReplayLeft) != 0, (current_.flags & kReplayRight) != 0,
                (current_.flags & kReplayJump) != 0};
    }
    if (frameOpen_) {
        current_.flags |= static_cast<uint8_t>(
            (live.left ? kReplayLeft : 0) | (live.right ? kReplayRight : 0) | (live.jump ? kReplayJump : 0));
    }
    return live;
}

bool RunTape::ContinueOffer(bool live) {
    if (playing()) return begun_ && (current_.flags & kReplayOffer) != 0;
    if (live && frameOpen_) current_.flags |= kReplayOffer;
    return live;
}

// A pointer's answer came before the frame ran and goes with the frame about to open; the keys'
// answer came during the frame and goes with it, whether or not the frame opened before the keys'
// turn.
void RunTape::Answer(ReplayAnswer answer) {
    if (playing() || !writer_.recording()) return;
    if (keyPress_ && frameOpen_ && frameStep_ == step_) {
        if (current_.answer == ReplayAnswer::None) {
            current_.answer = answer;
            current_.answerByKeys = true;
        } else {
            current_.answer2 = answer;  // a third answer in one frame cannot happen
            current_.answer2ByKeys = true;
        }
        return;
    }
    const int slot = pendingAnswers_[0] == ReplayAnswer::None ? 0 : 1;  // never a third before a frame
    pendingAnswers_[slot] = answer;
    pendingByKeys_[slot] = keyPress_;
}

void RunTape::CommitFrame() {
    if (!frameOpen_) return;
    writer_.Frame(current_);
    frameOpen_ = false;
}

void RunTape::EndRun(ReplayClaim result) {
    if (playing()) {
        const uint32_t frames = reached_.frames;
        reached_ = result;
        reached_.frames = frames;
        return;
    }
    if (!writer_.recording()) return;
    CommitFrame();
    lastRecording_ = writer_.Finish(result);
    if (runEnded_) runEnded_(*lastRecording_);
}

void RunTape::LeaveRun() {
    if (playing()) {
        if (begun_) StopPlayback();  // a replay loaded for the next run stays
        return;
    }
    if (writer_.recording()) writer_.Finish({});
    frameOpen_ = false;
}

}  // namespace vf

/*
 * Builds replays in memory, encodes them to bytes and reads them back, checking both that good
 * files return unchanged and that bad ones are refused with a message giving the byte position.
 * Start() supplies the run's opening state and WindowFrames() a repeatable list of frames;
 * Record() passes both through a ReplayWriter in the order Begin, Frame, Finish. The resulting
 * Replay goes through EncodeReplay and ReadReplay, and Frames() unpacks it again for comparison.
 * The content hash ties these together: a file is accepted when the hash stored at its start
 * equals the one the reader is given. The last test does the same through files in a ReplayStore.
 */
#include "data/replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/replay_store.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

namespace {

using vf::Replay;
using vf::ReplayAnswer;
using vf::ReplayFrame;

constexpr uint64_t kContent = 0x1234abcd5678ef00ULL;

vf::ReplayStart Start() {
    vf::ReplayStart start;
    start.contentHash = kContent;
    start.seed = 77;
    start.character = 3;
    start.tickRate = 10000;
    start.clock.time.time = 12.5;
    start.clock.clockNow = 99.25;
    start.clock.fixedAccumulator = 0.004;
    return start;
}

// Window-like frames: times that wander around 1/60 s, the run's keys held for stretches, a
// dialog answered now and then, by pointer or by the keys.
std::vector<ReplayFrame> WindowFrames(int count) {
    // The same count gives the same frames in each run, because the wandering comes from a fixed
    // starting number and not from a clock. Tests rely on this when they compare sizes. The
    // answers sit at frames 500 to 600, so the shorter recordings of 20 to 300 frames have none.
    std::vector<ReplayFrame> frames;
    uint32_t wander = 12345;
    for (int i = 0; i < count; ++i) {
        wander = wander * 1103515245u + 12345u;
        ReplayFrame f;
        // Gives 160 to 174 ticks, which at Start()'s 10000 ticks a second is 16.0 to 17.4 ms,
        // around the 16.67 ms of 1/60 s. The upper half of the number is used because the low bits
        // of such a generator repeat after a short cycle. The unsigned multiplication may wrap.
        f.ticks = 160 + (wander >> 16) % 15;
        // Frames 0 to 39 hold right, 40 to 79 hold left, and so on, so the flags stay equal for
        // stretches while the ticks change.
        f.flags = static_cast<uint8_t>((i / 40) % 2 ? vf::kReplayLeft : vf::kReplayRight);
        if (i % 90 == 0) f.flags |= vf::kReplayJump;
        if (i == 500) f.answer = ReplayAnswer::PauseButton;
        if (i == 530) {
            f.answer = ReplayAnswer::RetireNo;
            f.answerByKeys = true;
        }
        if (i == 600) {
            // One frame can carry two answers, and the second has its own by-keys flag. This frame
            // mixes the two, so a format that stored one flag for both would fail the round trip.
            f.answer = ReplayAnswer::PauseButton;
            f.answer2 = ReplayAnswer::RetireYes;
            f.answer2ByKeys = true;
        }
        if (i == 560) {
            f.answer = ReplayAnswer::OfferRetry;
            f.answer2 = ReplayAnswer::VideoWatched;
        }
        frames.push_back(f);
    }
    return frames;
}

// The claim's last field is the frame count. It is passed as 0 here and Finish puts in the number
// of frames written, which is why the first test expects 1800 back.
Replay Record(const std::vector<ReplayFrame>& frames, vf::ReplayClaim claim = {123.5f, 40, 2, 0}) {
    vf::ReplayWriter writer;
    writer.Begin(Start());
    for (const ReplayFrame& f : frames) writer.Frame(f);
    return writer.Finish(claim);
}

std::vector<ReplayFrame> Frames(const Replay& replay) {
    std::vector<ReplayFrame> out;
    vf::ReplayReader reader(replay);
    // Next fills f and returns false when no frame is left, so the loop ends without needing the
    // count.
    for (ReplayFrame f; reader.Next(f);) out.push_back(f);
    return out;
}

TEST(ReplayFile, FramesStartAndClaimComeBackAsRecorded) {
    const std::vector<ReplayFrame> frames = WindowFrames(1800);
    const Replay recorded = Record(frames);
    const vf::ReplayRead read = vf::ReadReplay(vf::EncodeReplay(recorded), kContent);
    // Stops the test here on failure, since the lines below dereference the replay.
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(Frames(*read.replay), frames);
    EXPECT_EQ(read.replay->claim, (vf::ReplayClaim{123.5f, 40, 2, 1800}));
    EXPECT_EQ(read.replay->start.seed, 77u);
    EXPECT_EQ(read.replay->start.character, 3);
    EXPECT_EQ(read.replay->start.tickRate, 10000u);
    EXPECT_EQ(read.replay->start.clock.time.time, 12.5);
    EXPECT_EQ(read.replay->start.clock.clockNow, 99.25);
    EXPECT_EQ(read.replay->start.clock.fixedAccumulator, 0.004);
}

// 30 s at 60 frames a second: the headless runner's fixed frames fold into a few runs; a window's
// wandering frame times cost about three bytes a frame.
TEST(ReplayFile, ThirtySecondsTakeAFewKilobytes) {
    std::vector<ReplayFrame> fixed(1800, ReplayFrame{1, vf::kReplayLeft});
    // 1800 / 45 gives 40 jump frames, each followed by 44 equal plain ones. That makes 80
    // stretches of equal frames, which must fit in 500 bytes together with the rest of the file.
    for (size_t i = 0; i < fixed.size(); i += 45) fixed[i].flags |= vf::kReplayJump;
    const size_t fixedBytes = vf::EncodeReplay(Record(fixed)).size();
    const size_t windowBytes = vf::EncodeReplay(Record(WindowFrames(1800))).size();
    EXPECT_LE(fixedBytes, 500u);
    // At three bytes a frame 1800 frames take 5400 bytes, which leaves 600 for the start, the
    // claim and the odd longer frame.
    EXPECT_LE(windowBytes, 6000u);
}

// The writer's frames go into the buffer reserved at the run's start: a run of ten minutes of
// window frames never moves it to a larger one.
TEST(ReplayFile, TheWriterKeepsToTheBufferReservedAtTheStart) {
    vf::ReplayWriter writer;
    writer.Begin(Start());
    // Taken after Begin, which makes the reservation. EXPECT_EQ on two char pointers compares the
    // addresses and not the text, so the check below fails if the buffer has moved.
    const char* buffer = writer.buffer().data();
    const size_t capacity = writer.buffer().capacity();
    for (const ReplayFrame& f : WindowFrames(36000)) writer.Frame(f);
    EXPECT_EQ(writer.buffer().data(), buffer);
    EXPECT_EQ(writer.buffer().capacity(), capacity);
    EXPECT_EQ(writer.frameCount(), 36000u);
}

// One way to spoil a file. The damage function gets the bytes of an intact replay and returns what
// the reader is to see; some functions ignore their input and build their own bytes.
struct DamageCase {
    const char* name;
    std::string (*damage)(std::string bytes);
    const char* message;  // the start of the message
    const char* names;    // something else the message says
};

std::string Truncated(std::string b) {
    return b.substr(0, b.size() - 7);
}
std::string FlippedFrameByte(std::string b) {
    // Flipping a bit with XOR changes the byte whatever it held, while writing a fixed value might
    // leave it as it was.
    b[b.size() - 12] = static_cast<char>(b[b.size() - 12] ^ 0x10);
    return b;
}
std::string FlippedHeaderByte(std::string b) {
    b[40] = static_cast<char>(b[40] ^ 1);
    return b;
}
// Byte 4 holds the format number. The checksum is not recomputed after the change, yet the case
// expects the message about the format, so the reader has to look at the format before it reports
// a checksum.
std::string WrongVersion(std::string b) {
    b[4] = 9;
    return b;
}
std::string OlderVersion(std::string b) {
    b[4] = 1;
    return b;
}
// Changes the hash before encoding, so the file is consistent in itself and differs only in the
// content it was made with. Editing the encoded bytes would bring in the checksum as a second
// reason to refuse.
std::string OtherContent(std::string) {
    Replay r = Record(WindowFrames(100));
    r.start.contentHash = 0xfeedULL;
    return vf::EncodeReplay(r);
}
std::string NotAReplay(std::string) {
    return "<html>not found</html>";
}
std::string Empty(std::string) {
    return "";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedReplay : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedReplay, IsRefusedWithAMessageNamingTheByte) {
    const std::string bytes = GetParam().damage(vf::EncodeReplay(Record(WindowFrames(300))));
    const vf::ReplayRead read = vf::ReadReplay(bytes, kContent);
    EXPECT_FALSE(read.replay);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the error begins with the message.
    EXPECT_EQ(read.error.rfind(GetParam().message, 0), 0u) << read.error;
    EXPECT_NE(read.error.find(GetParam().names), std::string::npos) << read.error;
}

// The case names contain spaces, which GoogleTest does not accept in test names, so the last
// argument supplies a generator for them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    testing::Values(
        DamageCase{"truncated", Truncated, "byte ", "checksum does not match"},
        DamageCase{"one frame byte flipped", FlippedFrameByte, "byte ", "damaged"},
        DamageCase{"one start byte flipped", FlippedHeaderByte, "byte ", "damaged"},
        DamageCase{"wrong version", WrongVersion, "byte 4: replay format 9", "this build reads format 2"},
        DamageCase{"older version", OlderVersion, "byte 4: replay format 1", "this build reads format 2"},
        DamageCase{"wrong content hash", OtherContent, "byte 6: made with content 000000000000feed",
                   "this build's content is 1234abcd5678ef00"},
        DamageCase{"not a replay", NotAReplay, "byte 0: not a replay", "VFRP"},
        DamageCase{"empty", Empty, "byte 0: not a replay", "VFRP"}),
    vf::test::CaseName());

// A file whose checksum holds but whose frames do not add up (made by hand, not by the writer).
TEST(ReplayFile, FramesThatDoNotAddUpToTheClaimAreNamedAtTheirByte) {
    Replay r = Record(WindowFrames(50));
    // Overwrites the count that Finish filled in. Encoding comes afterwards, so the checksum
    // covers the altered claim and the mismatch shows only when the frames are counted.
    r.claim.frames = 60;
    const vf::ReplayRead read = vf::ReadReplay(vf::EncodeReplay(r), kContent);
    EXPECT_FALSE(read.replay);
    EXPECT_NE(read.error.find("50 frames, not the 60 claimed"), std::string::npos) << read.error;
    EXPECT_EQ(read.error.rfind("byte ", 0), 0u) << read.error;
}

// The last runs are kept up to the cap, the best one beside the record only while none deeper is.
TEST(ReplayStore, KeepsTheLastRunsAndTheDeepest) {
    // Declared before the store so that it is destroyed after it.
    vf::test::TempFolder folder;
    vf::ReplayStore store(folder.path().string());
    EXPECT_FALSE(store.HasBest(kContent));
    // Seven runs with five kept: 50 and 80 are pushed out of the run files, but 80 is the deepest
    // and must still come back from Best(). Placing it second is what separates the two rules.
    const float meters[] = {50, 80, 20, 70, 10, 60, 30};
    for (const float meter : meters) {
        std::string error;
        ASSERT_TRUE(store.Save(Record(WindowFrames(20), {meter, 1, 0, 0}), &error)) << error;
    }
    const vf::ReplayRead best = store.Best(kContent);
    ASSERT_TRUE(best.replay) << best.error;
    EXPECT_EQ(best.replay->claim.meter, 80);
    EXPECT_FALSE(store.Best(kContent + 1).replay);  // made with other content

    std::vector<float> kept;
    // Run files are numbered from 1 in the order of saving, as in /run-000001.vfr, and numbers are
    // not reused. Files 1 and 2 no longer load and are skipped, so kept lists the survivors from
    // oldest to newest.
    for (int n = 1; n <= 7; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/run-%06d.vfr", n);
        const vf::ReplayRead run = vf::LoadReplayFile(store.runsFolder() + name, kContent);
        if (run.replay) kept.push_back(run.replay->claim.meter);
    }
    EXPECT_EQ(kept, (std::vector<float>{20, 70, 10, 60, 30}));
}

}  // namespace

/*
 * Checks how the voice table chooses a channel for a new sound and how it tells whether an old
 * voice id still holds. The table records which voice started where and in what order, but learns
 * which channels are still playing from the callback given to PickChannel. Reset sets the channel
 * count and must come before the picks and starts.
 */
#include "engine/voice_table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

struct PickCase {
    const char* name;
    int channels;
    // Looping voices count as busy and cannot be stolen.
    std::vector<bool> starts;  // one voice per entry, started in order on the picked channel; true = looping
    std::set<int> freed;       // channels that stopped playing afterwards
    int expected;
};

TEST(VoiceTable, PicksLowestFreeChannelElseOldestNonLooping) {
    const PickCase cases[] = {
        {"empty table takes channel 0", 3, {}, {}, 0},
        {"next free channel", 3, {false}, {}, 1},
        {"a freed channel before a never-used one", 3, {false, false}, {0}, 0},
        {"full: oldest non-looping", 3, {false, false, false}, {}, 0},
        {"full: looping voices are skipped", 3, {true, false, false}, {}, 1},
        {"full: all looping gives none", 2, {true, true}, {}, VoiceTable::kNoChannel},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceTable table;
        table.Reset(c.channels);
        // Stands in for the mixer: a channel is busy from its start until the case frees it.
        std::set<int> busy;
        for (bool looping : c.starts) {
            const int channel = table.PickChannel([&](int ch) { return busy.count(ch) != 0; });
            // Start needs a real channel, so a case that runs out too early stops here.
            ASSERT_NE(channel, VoiceTable::kNoChannel);
            table.Start(channel, looping);
            busy.insert(channel);
        }
        for (int channel : c.freed) busy.erase(channel);
        // For {true, false, false} channels 0 to 2 are all busy. Channel 0 is the oldest but
        // loops, so channel 1 is taken.
        EXPECT_EQ(table.PickChannel([&](int ch) { return busy.count(ch) != 0; }), c.expected);
    }
}

TEST(VoiceTable, StealingFollowsStartOrderAcrossReuse) {
    // Channel 0 is restarted after channel 1 started, so channel 1 holds the oldest voice.
    VoiceTable table;
    table.Reset(2);
    table.Start(0, false);
    table.Start(1, false);
    table.Start(0, false);
    // Every channel reports busy, so the choice rests on start order alone.
    EXPECT_EQ(table.PickChannel([](int) { return true; }), 1);
}

TEST(VoiceTable, OnlyTheNewestVoiceOnAChannelResolves) {
    VoiceTable table;
    table.Reset(2);
    const VoiceId first = table.Start(1, false);
    const VoiceId second = table.Start(1, true);
    EXPECT_TRUE(first.IsValid());
    EXPECT_EQ(first.channel, second.channel);
    EXPECT_NE(first, second);
    // Both ids name channel 1, so the channel number alone cannot decide; the older voice must not
    // resolve to the sound that replaced it.
    EXPECT_EQ(table.ChannelOf(first), VoiceTable::kNoChannel);
    EXPECT_EQ(table.ChannelOf(second), 1);

    EXPECT_EQ(table.ChannelOf(VoiceId{}), VoiceTable::kNoChannel);
    EXPECT_EQ(table.ChannelOf(VoiceId{7, 1}), VoiceTable::kNoChannel);  // channel out of range

    table.Reset(2);  // a new table forgets old voices
    EXPECT_EQ(table.ChannelOf(second), VoiceTable::kNoChannel);
}

}  // namespace
}  // namespace engine

/*
 * Checks how Begin and End calls become trigger events. Begin and End change which pairs touch;
 * Collect then writes out what happened since the last call, and a pair that goes on touching is
 * reported as Stay.
 */
#include "engine/trigger_contacts.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Side = TriggerContacts::Side;

const Side kTrigger{ColliderId{1, 1}, 10};
const Side kOther{ColliderId{2, 1}, 20};

TEST(TriggerContactsTest, PairEndedBeforeItWasReportedLeavesNoEvent) {
    TriggerContacts contacts;
    std::vector<TriggerEvent> events;
    contacts.Begin(kTrigger, kOther);
    contacts.End(kOther, kTrigger);
    contacts.Collect(events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(contacts.TouchingCount(), 0u);
}

TEST(TriggerContactsTest, ExitComesFirstAndCarriesTheUserDataOfItsMoment) {
    const Side third{ColliderId{3, 1}, 30};
    TriggerContacts contacts;
    std::vector<TriggerEvent> events;
    contacts.Begin(kTrigger, kOther);
    contacts.Collect(events);
    contacts.SetUserData(kOther.collider, 21);
    contacts.Begin(kTrigger, third);
    contacts.End(kOther, Side{kTrigger.collider, 11});  // sides in either order
    contacts.Collect(events);

    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, TriggerEventKind::Exit);
    EXPECT_EQ(events[0].trigger, kTrigger.collider);
    EXPECT_EQ(events[0].other, kOther.collider);
    // 11 and 20 are what End was given, not the 10 from Begin or the 21 set in between.
    EXPECT_EQ(events[0].triggerUserData, 11u);
    EXPECT_EQ(events[0].otherUserData, 20u);
    EXPECT_EQ(events[1].kind, TriggerEventKind::Enter);
    EXPECT_EQ(events[1].other, third.collider);
    // The pair with third is the only one still touching, so a new pair gets its Enter and a Stay
    // from the same Collect.
    EXPECT_EQ(events[2].kind, TriggerEventKind::Stay);
}

TEST(TriggerContactsTest, StayReportsTheCurrentUserData) {
    TriggerContacts contacts;
    std::vector<TriggerEvent> events;
    contacts.Begin(kTrigger, kOther);
    contacts.Collect(events);
    contacts.SetUserData(kOther.collider, 99);
    contacts.Collect(events);
    // Collect replaces what the vector held, so nothing is left here from the first call.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, TriggerEventKind::Stay);
    EXPECT_EQ(events[0].otherUserData, 99u);
}

}  // namespace
}  // namespace engine

/*
 * Checks the conversion between calendar fields and ticks in both directions, where a tick is a
 * ten-millionth of a second counted from 0001-01-01. Fixed dates pin the absolute values, a walk
 * through 400 years shows that no day is skipped or doubled, and FakeDevice is tried on the same
 * arithmetic.
 */
#include "platform/local_date_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/device_fake.h"

namespace {

using vf::platform::LocalDateTime;
using vf::platform::LocalDateTimeFromTicks;
using vf::platform::MakeLocalDateTime;
using vf::platform::TicksFromDateTime;

struct KnownDate {
    int year, month, day, hour, minute, second;
    std::int64_t ticks;
};

// Tick counts worked out independently (calendar arithmetic on 0001-01-01).
const std::vector<KnownDate> kKnownDates = {
    {1, 1, 1, 0, 0, 0, 0},
    {1, 1, 1, 0, 0, 1, 10'000'000},
    {1, 1, 2, 0, 0, 0, 864'000'000'000},
    {1600, 12, 31, 23, 59, 59, 504'911'231'990'000'000},  // leap century
    {1900, 2, 28, 12, 0, 0, 599'316'624'000'000'000},     // 1900 has no 29 February
    {1900, 3, 1, 0, 0, 0, 599'317'056'000'000'000},
    {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
    {2000, 3, 1, 0, 0, 0, 630'874'656'000'000'000},
    {2024, 2, 29, 23, 59, 59, 638'448'479'990'000'000},
    {2026, 3, 5, 9, 4, 7, 639'082'982'470'000'000},
    {2100, 3, 1, 0, 0, 1, 662'431'392'010'000'000},
    {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000},
};

// Each row is checked from fields to ticks and back, so two errors that cancel each other out in a
// round trip still show.
TEST(LocalDateTime, TicksOfKnownDatesAndBack) {
    for (const auto& d : kKnownDates) {
        SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day << " " << d.hour << ":"
                                        << d.minute << ":" << d.second);
        EXPECT_EQ(TicksFromDateTime(d.year, d.month, d.day, d.hour, d.minute, d.second), d.ticks);
        const LocalDateTime expected{d.year, d.month, d.day, d.hour, d.minute, d.second, d.ticks};
        EXPECT_EQ(MakeLocalDateTime(d.year, d.month, d.day, d.hour, d.minute, d.second), expected);
        EXPECT_EQ(LocalDateTimeFromTicks(d.ticks), expected);
    }
}

TEST(LocalDateTime, FractionOfASecondStaysInTheTicksOnly) {
    // This is one tick short of the next second; rounding instead of cutting off would give 8.
    const LocalDateTime t = LocalDateTimeFromTicks(639'082'982'470'000'000 + 9'999'999);
    EXPECT_EQ(t.second, 7);
    EXPECT_EQ(t.ticks, 639'082'982'479'999'999);
}

TEST(LocalDateTime, EveryDayOfFourHundredYearsRoundTrips) {
    // One full Gregorian cycle: consecutive days are one day of ticks apart and read back.
    std::int64_t previous = TicksFromDateTime(1999, 12, 31, 0, 0, 0);
    // 400 years of 365 days plus 97 leap days make 146,097.
    for (std::int64_t day = 1; day <= 146'097; ++day) {
        // 86,400 seconds of 10,000,000 ticks each.
        const std::int64_t ticks = previous + 864'000'000'000;
        const LocalDateTime t = LocalDateTimeFromTicks(ticks);
        ASSERT_EQ(TicksFromDateTime(t.year, t.month, t.day, 0, 0, 0), ticks) << "day " << day;
        previous = ticks;
    }
    EXPECT_EQ(LocalDateTimeFromTicks(previous), MakeLocalDateTime(2399, 12, 31, 0, 0, 0));
}

TEST(FakeDevice, ClockAdvancesAcrossTheYearAndRecordsAddresses) {
    vf::platform::FakeDevice device;
    device.SetNow(2025, 12, 31, 23, 59, 30);
    // 23:59:30 plus 45.5 s is 00:00:15.5 on 1 January; the half second appears only as 5,000,000
    // ticks.
    device.AdvanceSeconds(45.5);
    EXPECT_EQ(device.Now().year, 2026);
    EXPECT_EQ(device.Now().second, 15);
    EXPECT_EQ(device.Now().ticks, TicksFromDateTime(2026, 1, 1, 0, 0, 15) + 5'000'000);

    device.SetOpenUrlResult(false);
    EXPECT_FALSE(device.OpenUrl("https://example.org/donate"));
    // The address is recorded even though opening it was set to fail.
    EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://example.org/donate"});
}

}  // namespace

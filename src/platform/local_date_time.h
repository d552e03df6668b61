#pragma once

#include <cstdint>
#include <string>

namespace vf::platform {

// 100-nanosecond intervals per second, the unit of LocalDateTime::ticks.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

// A local (wall-clock, time-zone adjusted) date and time. `ticks` counts 100-ns intervals since
// 0001-01-01 00:00:00 in the proleptic Gregorian calendar and includes the fraction of the
// second that the other fields leave out.
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t ticks = 0;

    bool operator==(const LocalDateTime&) const = default;
};

// Ticks of a calendar date and time (years 1..9999; month 1..12, day 1..31).
std::int64_t TicksFromDateTime(int year, int month, int day, int hour, int minute, int second);

// The date and time `ticks` stand for; the inverse of TicksFromDateTime for ticks >= 0.
LocalDateTime LocalDateTimeFromTicks(std::int64_t ticks);

// A LocalDateTime on a whole second, with its ticks computed.
LocalDateTime MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second);

// The desktop's default text of a date and time: "yyyy-MM-dd HH:mm:ss" ("2026-03-05 09:04:07").
std::string FormatDateTimeText(const LocalDateTime& t);

}  // namespace vf::platform

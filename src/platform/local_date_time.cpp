/*
 * Converts between calendar fields and a count of 100-ns ticks, and formats a date and time as
 * text. Both directions go through a day number counted from 1970, which kDaysBeforeYearOne shifts
 * to the ticks' own start in year 1. The time of day is plain arithmetic on the remainder within
 * the day.
 */
#include "platform/local_date_time.h"

#include <cstdio>

namespace vf::platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kTicksPerDay = kSecondsPerDay * kTicksPerSecond;

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, so a leap day falls at the end of one: 1970-01-01 is handled
    // as part of year 1969, in era 4 (400 years each) and year 369 of it.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // Months run from March = 0 to February = 11. July 1 gives (153 * 4 + 2) / 5 = 122, the days
    // of March to June.
    const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

constexpr std::int64_t kDaysBeforeYearOne = DaysFromCivil(1, 1, 1);  // negative: 1970 is later

struct CivilDate {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil (H. Hinnant's civil_from_days).
constexpr CivilDate CivilFromDays(std::int64_t z) {
    z += 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t dayOfEra = z - era * 146'097;
    // Takes the leap days out before dividing by 365. For 1970-01-01, dayOfEra is 135080: (135080
    // - 92 + 3 - 0) / 365 = 369.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Rounds down for a positive `b`, where C++ rounds towards zero: tick -1 falls on day -1, at
    // 23:59:59, not on day 0.
    return a / b - (a % b < 0 ? 1 : 0);
}

}  // namespace

std::int64_t TicksFromDateTime(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DaysFromCivil(year, month, day) - kDaysBeforeYearOne;
    const std::int64_t seconds = std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
    // One day and one second after the start make 864'000'000'000 + 10'000'000 ticks.
    return days * kTicksPerDay + seconds * kTicksPerSecond;
}

LocalDateTime LocalDateTimeFromTicks(std::int64_t ticks) {
    const std::int64_t days = FloorDiv(ticks, kTicksPerDay);
    const std::int64_t secondOfDay = (ticks - days * kTicksPerDay) / kTicksPerSecond;
    const CivilDate date = CivilFromDays(days + kDaysBeforeYearOne);
    return {date.year,
            date.month,
            date.day,
            static_cast<int>(secondOfDay / 3600),
            static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60),
            ticks};
}

LocalDateTime MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The fields are kept as given, not normalised: a second of 60 stays 60, while the ticks run
    // on into the next minute.
    return {
        year, month, day, hour, minute, second, TicksFromDateTime(year, month, day, hour, minute, second)};
}

std::string FormatDateTimeText(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

}  // namespace vf::platform

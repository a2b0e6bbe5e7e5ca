/*
 * Turns a tick count into date text with integer arithmetic alone: ticks become whole seconds,
 * then days and a second of the day, then a calendar date.
 */
#include "TicksText.h"

#include <cstdio>

namespace jardin::server {

namespace {

constexpr std::int64_t kDaysFromYearOneToUnixEpoch = 719'162;

std::string dateText(std::int64_t secondsSinceYearOne) {
    // Division and remainder both truncate towards zero, so the split needs a count that is not
    // negative.
    const std::int64_t days = secondsSinceYearOne / 86'400;
    const std::int64_t secondOfDay = secondsSinceYearOne % 86'400;
    // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
    std::int64_t z = days - kDaysFromYearOneToUnixEpoch + 719'468;
    // An era is 400 years, or 146,097 days; day 0 of era 0 is 1 March of year 0.
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Years start in March here, which puts the leap day last. For 0 ticks, doy is 306 and mp is
    // 10, giving day 1, month 1 and a year raised from 0 to 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(secondOfDay / 3600),
                  static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    return text;
}

}  // namespace

// Fractions of a second are dropped: 15,000,000 ticks give 0001-01-01T00:00:01.
std::string dateTextOfTicks(std::int64_t ticks) {
    return dateText(ticks / kTicksPerSecond);
}

}  // namespace jardin::server

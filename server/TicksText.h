#pragma once

#include <cstdint>
#include <string>

namespace jardin::server {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

// "yyyy-MM-ddTHH:mm:ss" of a local date-time in ticks (100-nanosecond intervals since 1 January
// of year 1, proleptic Gregorian), to the second; no time-zone conversion.
std::string dateTextOfTicks(std::int64_t ticks);

}  // namespace jardin::server

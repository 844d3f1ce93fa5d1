// The log's clock: its stamps counted in seconds as SecondsOf counts them (the
// log keeps no time zone), and the spans of it every part of the report
// names. Knows no platform.
#pragma once

#include <cstdint>

constexpr int64_t kMinuteSeconds = 60, kHourSeconds = 3600, kDaySeconds = 86400;
constexpr int kDayHours = 24;

// The hour of the day a time falls in, 0 to 23, before 1970 too.
inline int HourOfDay(int64_t seconds)
{
    return static_cast<int>((seconds % kDaySeconds + kDaySeconds) % kDaySeconds / kHourSeconds);
}

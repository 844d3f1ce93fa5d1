// The widths a log is summed at: the one table of them, and the choice of
// the chart's own. Knows no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "report/read/log_clock.h"

// The widths a chart's buckets may have, each a whole part of the next minute,
// hour or day, so a bucket of any width starts at a whole one. The marked ones
// are the chart's coarser levels, up to an hour: the page draws, for the span
// on screen, the finest of a line's levels that gives about a point a pixel
// column.
struct BucketWidth {
    int64_t seconds;
    bool level;
};
constexpr BucketWidth kBucketWidths[] = {
    {1, false},     {2, false},     {5, true},      {10, false},    {15, true},     {30, false},
    {60, true},     {120, false},   {300, true},    {600, false},   {900, true},    {1800, false},
    {3600, true},   {7200, false},  {10800, false}, {21600, false}, {43200, false}, {kDaySeconds, false},
};

// The chart's own width and the levels above it, each at least three times
// the last, so all of them together add under half the chart's own buckets.
std::vector<int64_t> ChartLevelWidths(int64_t chartSeconds);

// Every width one log is summed at, narrowest first: the chart's levels, the
// export's (a minute, or the chart's if wider), clock hours and days.
std::vector<int64_t> SummedWidths(int64_t chartSeconds);
inline int64_t ExportWidth(int64_t chartSeconds)
{
    return chartSeconds > kMinuteSeconds ? chartSeconds : kMinuteSeconds;
}

// The width of the chart's buckets for one of several logs that spans
// seconds with a probe every interval seconds or so: no narrower than the
// interval, so a bucket of a short log is a probe or two, and so wide that
// all the logs' buckets together keep the page small (hours or days for a
// log of months).
int64_t BucketSecondsFor(int64_t spanSeconds, double intervalSeconds, size_t logs);

// What the findings read a line's days by: its whole days with their clock
// hours, spans of hours of the day (across midnight too) and the small
// measures of a bucket they compare. Knows no platform.
#pragma once

#include <cstdint>
#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/finding.h"

// The receive times answered in a bucket.
int64_t Answered(const Bucket& b);
double PercentOf(int64_t part, int64_t whole);
// Two receive medians as one figure of how far apart they are: 0 where alike, the same either way.
double LogRatio(int32_t a, int32_t b);
// A receive median slower than another by the slow hours' ratio and margin.
bool Slower(int32_t ms, int32_t than);
int32_t WholeMs(double ms);

// A line's whole day: its day bucket, and its clock hours by the hour of the day.
struct Day {
    const Bucket* day;
    const Bucket* hours[kDayHours];
};

// The days whose probes fall in at least kWholeDayHours of their clock hours, oldest first: of a
// line's day and clock hour buckets.
std::vector<Day> WholeDays(const BucketList& daily, const BucketList& hours);
std::vector<Day> WholeDays(const LogStats& stats);

// Hours of the day flagged, as spans of consecutive ones, across midnight too; none where all are.
std::vector<HourSpan> SpansOf(const bool (&flagged)[kDayHours]);
bool InSpan(int hour, HourSpan span);
int SpanLength(HourSpan span);

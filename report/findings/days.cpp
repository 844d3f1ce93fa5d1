/*
 * Turns a line's day and hour buckets into whole days, and supplies the small comparisons and the
 * arithmetic on spans of hours. WholeDays pairs the two lists, SpansOf makes half-open spans out
 * of one flag per hour, and InSpan and SpanLength read such spans alike across midnight. A Day
 * points into the lists, so they must outlive it.
 */
#include "report/findings/days.h"

#include <algorithm>
#include <cmath>

#include "report/findings/rules.h"

int64_t Answered(const Bucket& b)
{
    return b.probes - b.Failed();
}

double PercentOf(int64_t part, int64_t whole)
{
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0;
}

double LogRatio(int32_t a, int32_t b)
{
    // One is added to each so that a median of 0 ms still has a finite logarithm.
    return std::log((a + 1.0) / (b + 1.0));
}

bool Slower(int32_t ms, int32_t than)
{
    return kSlowerRatio.AtLeast(ms, than) && ms >= than + kSlowerMs;
}

int32_t WholeMs(double ms)
{
    return static_cast<int32_t>(std::lround(ms));
}

std::vector<Day> WholeDays(const LogStats& stats)
{
    return WholeDays(stats.Daily().Buckets(), stats.Hourly().Buckets());
}

std::vector<Day> WholeDays(const BucketList& daily, const BucketList& hours)
{
    std::vector<Day> days;
    // Carried from day to day, so both lists must run oldest first.
    size_t h = 0;
    for (const Bucket& d : daily) {
        Day day{&d, {}};
        int covered = 0;
        for (; h < hours.size() && hours[h].start < d.start + kDaySeconds; ++h)
            if (hours[h].start >= d.start) {
                day.hours[HourOfDay(hours[h].start)] = &hours[h];
                ++covered;
            }
        if (covered >= kWholeDayHours)
            days.push_back(day);
    }
    return days;
}

std::vector<HourSpan> SpansOf(const bool (&flagged)[kDayHours])
{
    std::vector<HourSpan> spans;
    int start = 0;
    while (start < kDayHours && flagged[start])
        ++start;
    // With no unflagged hour, the search for a span's end below would not stop.
    if (start == kDayHours)
        return spans;
    // From the first unflagged hour round the clock once, so a span across midnight is one.
    for (int k = 1; k <= kDayHours; ++k) {
        const int h = (start + k) % kDayHours;
        if (flagged[h] && !flagged[(h + kDayHours - 1) % kDayHours]) {
            int to = h;
            while (flagged[to])
                to = (to + 1) % kDayHours;
            spans.push_back({h, to});
        }
    }
    std::sort(spans.begin(), spans.end(), [](HourSpan a, HourSpan b) { return a.fromHour < b.fromHour; });
    return spans;
}

bool InSpan(int hour, HourSpan span)
{
    return span.fromHour < span.toHour ? hour >= span.fromHour && hour < span.toHour
                                       : hour >= span.fromHour || hour < span.toHour;
}

int SpanLength(HourSpan span)
{
    // From 23 to 1 is (1 - 23 + 24 - 1) % 24 + 1 = 2 hours; equal ends give the full day, as
    // InSpan has it.
    return (span.toHour - span.fromHour + kDayHours - 1) % kDayHours + 1;
}

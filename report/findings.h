// What the logs show, said only where the data holds it: each line's grade,
// which of two lines is better, the hours that are slow on most days, the
// worst outage, a line whose figures move steadily over the days, and where
// there is too little to tell. Worked out from the one pass's figures (days,
// clock hours, hours of the day), never from a second read. Knows no platform.
//
// Probes next to each other are not independent (a line slow at 21:00:00 is
// slow at 21:00:01), so no test counts probes as samples: lines are compared
// on what they did at the same time, whole days or paired clock hours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "report/log_stats.h"

// The grade's scales, 5 (优) to 1 (很差): a figure at or past a bound earns its grade.
constexpr double kAvailabilityBounds[] = {99.9, 99.5, 99.0, 97.0}; // per cent, at least
constexpr int32_t kMedianBounds[] = {100, 200, 400, 800};          // ms, below
constexpr int32_t kJitterBounds[] = {10, 30, 60, 120};             // ms, below

// A day or a clock hour counts as a unit of comparison when it holds this many answered probes.
constexpr int64_t kUnitTimes = 20;
// A day covers the day when its probes fall in this many of its clock hours.
constexpr int kDayHours = 20;
// p below this holds; a difference must also matter (see FindingsOf).
constexpr double kSignificance = 0.01;

struct Finding {
    enum Kind { kGrade, kBetter, kAlike, kSlowHours, kWorstOutage, kTrend, kTooLittle } kind;
    explicit Finding(Kind of) : kind(of) {}
    size_t line = 0;  // the line it is about; for kBetter the better one
    size_t other = 0; // kBetter: the worse line; kAlike: the other line

    // kGrade: 1 to 5, the figures and which of them decided (0 availability, 1 median, 2 jitter).
    int grade = 0, decidedBy = 0;
    double availability = 0; // per cent
    int32_t median = 0, jitter = 0;

    // kBetter and kAlike: the units compared (days, or clock hours both lines probed in), how many
    // the better line won on its receive median, its medians and failure shares beside the other's.
    bool byDays = false;
    int64_t units = 0, wins = 0;
    int32_t medianOf = 0, medianOfOther = 0;
    double failedOf = 0, failedOfOther = 0; // per cent
    bool onLatency = false, onFailures = false;

    // kSlowHours: hours [fromHour, toHour) of the day; the span's receive median and failure share
    // beside the rest of the day's; on how many of the days that cover it the span was slow.
    int fromHour = 0, toHour = 0;
    int32_t spanMedian = 0, restMedian = 0;
    double spanFailed = 0, restFailed = 0; // per cent
    int64_t days = 0, slowDays = 0;

    // kWorstOutage.
    Outage outage;

    // kTrend: the daily receive median's slope, and the fitted figures of the first and last day.
    double msPerDay = 0;
    int32_t fromMs = 0, toMs = 0;

    // kTooLittle: the span of the line's probes, and its whole days (also kSlowHours' and kTrend's).
    int64_t seconds = 0;
};

// The findings of the lines' finished figures, in the order the page shows them.
std::vector<Finding> FindingsOf(const std::vector<const LogStats*>& lines);

// The statistics they rest on, exposed for their tests.
// The two-sided exact sign test's p of wins against losses (ties left out).
double SignTestP(int64_t wins, int64_t losses);
// Mann–Kendall's two-sided p for a monotone trend in values taken at equal steps.
double MannKendallP(const std::vector<double>& values);
// Theil–Sen: the median of the slopes between every two values taken at places at.
double TheilSenSlope(const std::vector<double>& at, const std::vector<double>& values);
// The middle value (of an even count, the upper of the two middle ones); values not empty.
double Median(std::vector<double> values);

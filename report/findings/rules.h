// Every threshold of the findings, named once: the rules in findings.cpp
// test against these, and the words that explain the rules are built from
// them, so the two cannot drift apart. Knows no platform.
#pragma once

#include <cstdint>

// A ratio of two whole numbers, so a threshold at its edge is met exactly.
struct Ratio {
    int64_t num, den;
    // value at least, or at most, this many times base.
    bool AtLeast(double value, double base) const { return value * static_cast<double>(den) >= base * static_cast<double>(num); }
    bool AtMost(double value, double base) const { return value * static_cast<double>(den) <= base * static_cast<double>(num); }
    double Value() const { return static_cast<double>(num) / static_cast<double>(den); }
};

// The grade's scales, 5 (优) to 1 (很差): a figure at or past a bound earns its grade.
constexpr double kAvailabilityBounds[] = {99.9, 99.5, 99.0, 97.0}; // per cent, at least
constexpr int32_t kMedianBounds[] = {100, 200, 400, 800};          // ms, below
constexpr int32_t kJitterBounds[] = {10, 30, 60, 120};             // ms, below

// p below this holds, for a test alone or for a family of them corrected as one (Holm's step-down
// over all the pairs of lines; Bonferroni over the hours of the day and the pairs).
constexpr double kSignificance = 0.01;
// A day or a clock hour counts as a unit of comparison when it holds this many answered probes.
constexpr int64_t kAnsweredPerUnit = 20;
// A day is whole when its probes fall in this many of its clock hours.
constexpr int kWholeDayHours = 20;

// Neighbouring hours of two lines are counted as the independent units their differences'
// autocorrelation leaves, taken this many standard errors above its estimate; days, of a trend or
// of two lines, as what the autocorrelation of the hours within them leaves, at this many.
constexpr double kAutocorrelationErrors = 2;
constexpr double kDayAutocorrelationErrors = 1;

// A difference in the receive medians that matters: this per cent of the larger, and this many ms.
constexpr int64_t kLatencyMattersPercent = 10;
constexpr int32_t kLatencyMattersMs = 5;
// A difference in the failure shares that matters: the fewer at most this part of the more, and this many points fewer.
constexpr Ratio kFailuresMatterRatio = {1, 2};
constexpr double kFailuresMatterPoints = 0.1;

// Two lines are alike where the bound of their receive medians' difference is within this per cent
// of the lower median and this many ms, and their failure shares do not differ by what matters.
constexpr int64_t kAlikePercent = 10;
constexpr int32_t kAlikeMs = 5;
// Where more logging would settle two lines the data cannot order yet within this many days, about how
// many is said; beyond, that logs like these cannot tell them apart.
constexpr int64_t kSettleDays = 90;
// Two lines whose mean gap is beyond what is alike settle only as one ahead of the other; where their
// median gap is at most this part of what matters (one slow some hours of every day, alike the rest),
// more of the same never settles them.
constexpr Ratio kNeverMattersRatio = {1, 2};
// A level wanders where its units count for at most this part of their number as independent ones.
constexpr Ratio kWandersRatio = {1, 2};

// The order never puts a line of a worse grade above one of a better; nor a line level with or above
// one that lost at least this many times its own time and this many seconds more (each of its own).
constexpr Ratio kLostTimeRatio = {2, 1};
constexpr int64_t kLostTimeMoreSeconds = 1800;

// A short trial, of lines sharing too few clock hours for a test to hold however they went, is compared
// minute by minute, a minute counting where it holds this many answered probes of each.
constexpr int64_t kAnsweredPerMinute = 5;

// An hour slower than the rest of its day, or than the other line's same hour: its receive median
// this many times and this many ms above; failing: its failure share this many times the rest of
// its day's and at least this per cent...
constexpr Ratio kSlowerRatio = {13, 10};
constexpr int32_t kSlowerMs = 10;
constexpr Ratio kFailingRatio = {3, 1};
constexpr double kFailingPercent = 1.0;
// ...on at least this per cent of the whole days that cover it, of which there are at least this many.
// An hour one line is slower in than the other stands out from the rest of those days: its own gap,
// beyond the gap the rest of the day shows, at least this many times and this many ms.
constexpr Ratio kStandOutRatio = {6, 5};
constexpr int32_t kStandOutMs = 10;
constexpr int64_t kSlowDaysPercent = 70;
constexpr int64_t kDaysForDailyPatterns = 3;

// A trend: over at least this many whole days, a change of at least this per cent over the period.
constexpr int64_t kDaysForTrend = 7;
constexpr int64_t kTrendChangePercent = 20;

// Consecutive failed probes spanning at least this many seconds are an outage: the outage list's,
// and what a watch says as it begins and ends.
constexpr int64_t kOutageSeconds = 30;
// Failures that come and go: minutes of at least this many probes, at least this share of them failed,
// joined across fewer than this many seconds of others, over at least this many seconds, with this many
// minutes at least in which probes both failed and answered (an outage has two at most, its ends).
// A quarter, not a third: of a line losing a third at random, half its minutes lose less than a third.
constexpr int32_t kIntermittentMinuteProbes = 6;
constexpr Ratio kIntermittentShare = {1, 4};
constexpr int64_t kIntermittentJoinSeconds = 300;
constexpr int64_t kIntermittentSeconds = 600;
constexpr int64_t kIntermittentMixedMinutes = 3;
// An hour whose scattered failures pass this share of its probes is marked as lossy.
constexpr double kLossPercent = 1.0;
// All lines failed together: every line probed failing throughout at least kOutageSeconds, of at
// least this many lines.
constexpr int64_t kTogetherLines = 2;
// A probe waits this long for the answer's first bytes: failures that waited it out are spaced by it.
constexpr int64_t kAnswerWaitSeconds = 1;
// A change: a step of the level at the start of a day, with at least this many whole days on each
// side, the hours' medians since at least this many times and this many ms from those before; every
// day on its side of halfway between the two but for this many standard errors of what a day's level
// strays by as the line wanders.
constexpr int64_t kDaysEachSideOfChange = 3;
constexpr double kChangeHeldErrors = 1;
constexpr Ratio kChangeRatio = {5, 4};
constexpr int32_t kChangeMs = 10;

// A clock set back is said where it went back at least this far: a clock kept in time steps back a second or two.
constexpr int64_t kClockBackSeconds = 60;

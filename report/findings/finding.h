// The findings' kinds, each with figures of its own. A kind is added here, to
// Finding, and given its row of words in report/findings/finding_words.cpp:
// without the row it does not build. Knows no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "report/figures/line_counts.h"
#include "report/figures/outage_tracker.h"

// Lines are named by their place among the logs.

// A stretch of failures that came and went: from the start of its first failing minute to the end of
// its last, with the probes and failures of every minute within.
struct IntermittentStretch {
    int64_t from, seconds;
    int64_t probes, failed;
    // The time it cost: its length by the share of its probes that failed.
    int64_t LostSeconds() const { return probes > 0 ? seconds * failed / probes : 0; }
};

// A line's own record: what it lost that was its own, with the stretches in which every probed line
// failed kept out, since those are the computer's own network or the site, no one line's.
struct OwnRecord {
    int64_t probes = 0;            // outside the shared stretches
    int64_t failed = 0;            // of those
    int64_t lostSeconds = 0;       // its own stretches of failures, in all
    std::optional<Outage> longest; // its own longest stretch of failures, but for those within one that came and went
    std::optional<IntermittentStretch> intermittent; // the one of failures that came and went that cost it most
    // Of its own probed time, in per cent; 0 of a line without probes of its own.
    double AvailabilityPercent() const
    {
        return probes > 0 ? 100.0 * static_cast<double>(probes - failed) / static_cast<double>(probes) : 0;
    }
};

// Which of the grade's figures decided it.
enum class GradeFigure { kAvailability, kMedian, kJitter };

struct GradeFinding {
    size_t line;
    int grade; // 5 (优) to 1 (很差)
    GradeFigure decidedBy;
    double availabilityPercent; // its own record's
    int32_t median, jitter; // ms
    bool answered;          // any probe answered: without, there is no median or jitter to say
    OwnRecord own;
};

// What two lines were compared on: whole days, or clock hours both probed in, and how many
// independent units those are worth (days are; neighbouring hours are not).
struct ComparedUnits {
    bool byDays;
    int64_t count;
    double effective;
};

// A line's place in the order of the lines: 1 is best; lines no test separates share a place.
struct RankFinding {
    size_t line;
    int rank;
};

// What sets a line apart from one it is alike with: its grade is lower, for its availability, by
// its longest outage (without which its grade would not be) or else by its share of failures.
struct GradeMover {
    size_t line;
    bool byOutage;
    Outage outage;
    double failedPercent;
};

// The order of all the lines, best first, a tier a place. thin: the lines share too little time
// to tell any two apart, and about moreDays more days of it would. differs: lines of a shared
// place whose grade is lower all the same.
struct OrderFinding {
    std::vector<std::vector<size_t>> tiers;
    bool thin;
    int64_t moreDays;
    std::vector<GradeMover> differs;
    // Where a line's level changed: the order since the last change, from the start of its day; since 0 where none did.
    int64_t since;
    std::vector<std::vector<size_t>> sinceTiers;
    std::optional<int32_t> withinMs; // of a thin order: the largest difference of any pair the data still allows
};

// One line ahead of another, on what both did at the same times.
struct BetterFinding {
    size_t better, worse;
    ComparedUnits units;
    int64_t wins;                        // the units the better line won on the figure that decided
    int32_t median, otherMedian;         // the lines' receive medians over the shared units, ms
    double failedPercent, otherFailedPercent; // their failure shares over the shared units
    bool onLatency, onFailures;          // which tests held
};

// Hours [fromHour, toHour) of the day, across midnight where toHour <= fromHour.
struct HourSpan {
    int fromHour, toHour;
};

// Two lines no test separates; spans of hours where one is better all the same.
struct AlikeFinding {
    size_t line, other;
    ComparedUnits units;
    std::vector<std::pair<size_t, HourSpan>> betterHours; // the better line of each span
    std::vector<GradeMover> differs;                      // the one of the two whose grade is lower, if so
    int64_t since;                                        // as the order's: 0, or the day the last change began
    std::vector<size_t> betterSince;                      // the line better since then, if one is
    std::optional<int32_t> withinMs;                      // the largest difference of the receive medians still allowed
};

// Two lines never probed at the same time: not compared.
struct ApartFinding {
    size_t line, other;
};

// A span of hours of the day in which one line is consistently faster than another.
struct BetterHoursFinding {
    size_t better, worse;
    HourSpan span;
    int32_t median, otherMedian; // their receive medians in the span on the shared days, ms
    int64_t days, heldDays;      // the shared whole days that cover the span, and those it held on
};

// Hours of the day slow or failing on most of the whole days that cover them.
struct SlowHoursFinding {
    size_t line;
    HourSpan span;
    int32_t spanMedian, restMedian; // the receive medians, ms
    double spanFailedPercent, restFailedPercent;
    int64_t days, slowDays; // the whole days that cover the span, and those the span was slow on
    bool slower;   // some of its hours slow by their receive times, not only failing
    bool answered; // any probe of the span answered: one that none did was down, not slow
};

// The worst outage among all the lines, by the time it cost: a line's own longest, or a stretch of its
// failures that came and went.
struct WorstOutageFinding {
    size_t line;
    Outage outage;
    std::optional<IntermittentStretch> intermittent; // where it was such a stretch
};

// A stretch in which every line probed was failing throughout, of two lines or more, on the probes'
// own times: of no one line.
struct TogetherFinding {
    int64_t from, seconds;
};

// The daily receive median moving steadily: its slope, and the fitted figures of the first and last day.
struct TrendFinding {
    size_t line;
    double msPerDay;
    int32_t fromMs, toMs;
    int64_t days;
};

// Too few whole days for the daily patterns or the trend.
struct TooLittleFinding {
    size_t line;
    int64_t days;    // whole days
    int64_t seconds; // the time the line probed
};

// The daily level stepped to another and stayed there: from the start of day on, the median of the
// clock hours' receive medians went from fromMs to toMs.
struct ChangeFinding {
    size_t line;
    int64_t day; // the start of the first day of the new level
    int32_t fromMs, toMs;
    int64_t daysBefore, daysSince; // the whole days of each level
};

// The line's clock was set back: its stamps, read newest first, went up.
struct ClockFinding {
    size_t line;
    ClockSetBack setBack;
};

using Finding = std::variant<GradeFinding, OrderFinding, RankFinding, BetterFinding, AlikeFinding, ApartFinding,
                             BetterHoursFinding, SlowHoursFinding, WorstOutageFinding, TogetherFinding, TrendFinding,
                             TooLittleFinding, ChangeFinding, ClockFinding>;

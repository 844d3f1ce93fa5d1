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

// What two lines were compared on: whole days, or clock hours both probed in, or of a short trial
// its minutes, and how many independent units those are worth (days are; neighbouring hours and
// minutes are not).
struct ComparedUnits {
    bool byDays;
    int64_t count;
    double effective;
    int64_t width = 3600; // seconds a unit
};

// What puts one line ahead of another: the tests of what both did at the same times, or the time
// it lost of its own against the other's (lost at least kLostTimeRatio times and kLostTimeMoreSeconds more).
enum class AheadBy { kTests, kLostTime };

// One line ahead of another, on what both did at the same times, or on the time each lost.
struct BetterFinding {
    size_t better, worse;
    ComparedUnits units;
    int64_t wins;                        // the units the better line won on the figure that decided
    int32_t median, otherMedian;         // the lines' receive medians over the shared units, ms
    double failedPercent, otherFailedPercent; // their failure shares over the shared units
    bool onLatency, onFailures;          // which tests held
    AheadBy by = AheadBy::kTests;
    int64_t lostSeconds = 0, otherLostSeconds = 0; // each line's own, of kLostTime
};

// A line's place in the order of the lines: 1 is best; lines nothing separates share a place.
// why: of a line below the first place, what puts it behind a line of the place above; level: lines
// of a better grade sharing its place, their figures within chance of its own.
struct RankFinding {
    size_t line;
    int rank;
    std::optional<BetterFinding> why;
    std::vector<size_t> level;
};

// What sets a line apart from one it is alike with: its grade is lower, for its availability, by
// its longest outage (without which its grade would not be) or else by its share of failures.
struct GradeMover {
    size_t line;
    bool byOutage;
    Outage outage;
    double failedPercent;
};

// Why the data cannot order two lines yet: they shared too little time, their level wanders from
// hour to hour so the hours count for few, or the whole days are still too few.
enum class UnknownWhy { kBrief, kWanders, kFewDays };

// How far apart two lines the data cannot order may still be, and how much more logging would
// settle it: moreSeconds where that is at most kSettleDays, else settles is false.
struct Unsettled {
    std::optional<int32_t> withinMs; // the largest difference of the receive medians still allowed
    UnknownWhy why = UnknownWhy::kFewDays;
    bool settles = false;
    int64_t moreSeconds = 0;
};

// Two lines one of which is faster and the other fails less, or lost less time of its own: line is
// the steadier, placed first where they do not share a place.
struct TradeoffFinding {
    size_t line, other;
    int32_t median, otherMedian;              // over the shared units, ms; other's the lower
    double failedPercent, otherFailedPercent; // of their own records
    bool byLostTime;                          // the steadier one lost less, though it fails no less often
    int64_t lostSeconds, otherLostSeconds;
};

// The order of all the lines, best first, a tier a place; tierWords: what each tier's lines are to
// each other where it holds several (相近, 还分不出, 各有长短). thin: lines of one place the data
// cannot order yet, said here where no pair of them says it. differs: lines of a shared place whose
// grade is lower all the same.
enum class TierWord { kAlike, kUnknown, kTradeoff };
struct OrderFinding {
    std::vector<std::vector<size_t>> tiers;
    std::vector<TierWord> tierWords;
    bool thin;
    Unsettled unsettled; // of a thin order, the widest of its pairs'
    std::vector<GradeMover> differs;
    // Where a line's level changed: the order since the last change, from the start of its day; since 0 where none did.
    int64_t since;
    std::vector<std::vector<size_t>> sinceTiers;
    // Why the first line leads: the step to the second place, where there is one.
    std::optional<BetterFinding> lead;
    std::optional<TradeoffFinding> leadTradeoff;
    int64_t trialSeconds = 0; // of a short trial, the time the lines shared, which the order holds for
};

// Hours [fromHour, toHour) of the day, across midnight where toHour <= fromHour.
struct HourSpan {
    int fromHour, toHour;
};

// Two lines of one place no test separates: alike (within kAlikePercent of the lower median and kAlikeMs
// at the bound, their failures alike), or, held by an UnknownFinding, not told apart yet; spans of
// hours where one is better all the same.
struct AlikeFinding {
    size_t line, other;
    ComparedUnits units;
    std::vector<std::pair<size_t, HourSpan>> betterHours; // the better line of each span
    std::vector<GradeMover> differs;                      // the one of the two whose grade is lower, if so
    int64_t since;                                        // as the order's: 0, or the day the last change began
    std::vector<size_t> betterSince;                      // the line better since then, if one is
    std::optional<int32_t> withinMs;                      // the largest difference of the receive medians still allowed
};

// Two lines no test separates, and not alike either: the data cannot order them.
struct UnknownFinding {
    AlikeFinding pair;
    Unsettled unsettled;
    double failedPercent, otherFailedPercent; // over the shared units, said where they differ by what matters
    bool failuresDiffer;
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

using Finding = std::variant<GradeFinding, OrderFinding, RankFinding, BetterFinding, TradeoffFinding, AlikeFinding,
                             UnknownFinding, ApartFinding,
                             BetterHoursFinding, SlowHoursFinding, WorstOutageFinding, TogetherFinding, TrendFinding,
                             TooLittleFinding, ChangeFinding, ClockFinding>;

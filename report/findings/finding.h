// The findings' kinds, each with figures of its own. A kind is added here, to
// Finding, and given its row of words in report/findings/finding_words.cpp:
// without the row it does not build. Knows no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "report/figures/outage_tracker.h"

// Lines are named by their place among the logs.

// Which of the grade's figures decided it.
enum class GradeFigure { kAvailability, kMedian, kJitter };

struct GradeFinding {
    size_t line;
    int grade; // 5 (优) to 1 (很差)
    GradeFigure decidedBy;
    double availabilityPercent;
    int32_t median, jitter; // ms
};

// What two lines were compared on: whole days, or clock hours both probed in.
struct ComparedUnits {
    bool byDays;
    int64_t count;
};

struct BetterFinding {
    size_t better, worse;
    ComparedUnits units;
    int64_t wins; // the units the better line won on the figure that decided
    int32_t median, otherMedian;               // the receive medians, ms
    double failedPercent, otherFailedPercent; // the failure shares
    bool onLatency, onFailures;               // which tests held
};

struct AlikeFinding {
    size_t line, other;
    ComparedUnits units;
};

// Hours [fromHour, toHour) of the day slow on most of the whole days that cover them.
struct SlowHoursFinding {
    size_t line;
    int fromHour, toHour;
    int32_t spanMedian, restMedian;               // the receive medians, ms
    double spanFailedPercent, restFailedPercent;
    int64_t days, slowDays; // the whole days that cover the span, and those it was slow on
};

// The longest outage among all the lines.
struct WorstOutageFinding {
    size_t line;
    Outage outage;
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
    int64_t seconds; // the span of the line's probes
};

using Finding = std::variant<GradeFinding, BetterFinding, AlikeFinding, SlowHoursFinding, WorstOutageFinding,
                             TrendFinding, TooLittleFinding>;

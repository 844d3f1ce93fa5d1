// Lines of known truth for the findings, summed straight into their figures
// as if read from a log: a probe every step seconds, newest first, with
// receive times around a base that a test or the calibration bench plants
// patterns in. Knows no platform.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <variant>
#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/finding.h"

struct LineShape {
    int days = 7;
    int64_t stepSeconds = 60;
    double baseMs = 60;
    // The line's level wanders from hour to hour, as real lines do: an hourly AR(1) of the log of
    // the level with this spread (0.25: about 25 %) and this correlation from one hour to the next.
    double wander = 0;
    double wanderPhi = 0.9;
    // Slower by this factor from hour slowFrom to slowTo of every day (across midnight where slowTo <= slowFrom).
    double slowFactor = 1;
    int slowFrom = 20, slowTo = 23;
    // Every probe fails from hour downFrom to downTo of every day; none where downFrom < 0.
    int downFrom = -1, downTo = -1;
    // Every other probe fails from hour failFrom to failTo of every day; none where failFrom < 0.
    int failFrom = -1, failTo = -1;
    bool outage = false;  // down for twelve minutes on the fourth day from 3:10
    double lossPercent = 0; // each probe fails alone, at random, this per cent of the time
    // Down once for downHours hours from hour downHour of day downDay (from the line's first); none where downDay < 0.
    int downDay = -1, downHour = 0, downHours = 0;
    double perDay = 0;    // the base grows by this many ms a day
    int startDay = 0;     // the line's first day, from the first day of all
    double laterFactor = 1; // slower by this factor from day laterFrom on, up to day laterTo
    int laterFrom = 0, laterTo = 1 << 20;
    unsigned seed = 1;
    int64_t seconds = 0;  // a log of this many seconds at a probe every secondsStep instead of days
    int64_t secondsStep = 1;
    int64_t downAt = -1, downFor = 0; // down for downFor seconds from downAt seconds after the start; none where downAt < 0
};

// The start of every line's first day: 2026年12月1日 0时.
int64_t KnownLinesStart();

std::unique_ptr<LogStats> MakeLine(const LineShape& shape);

// The findings of lines made alike.
std::vector<std::unique_ptr<LogStats>> MakeLines(const std::vector<LineShape>& shapes);
std::vector<const LogStats*> Pointers(const std::vector<std::unique_ptr<LogStats>>& lines);

// The findings of one kind, in their order.
template <typename Kind>
std::vector<Kind> OfKind(const std::vector<Finding>& findings)
{
    std::vector<Kind> of;
    for (const Finding& f : findings)
        if (const Kind* k = std::get_if<Kind>(&f))
            of.push_back(*k);
    return of;
}

// Each of the lines' places; 0 where the findings give it none.
std::vector<int> Ranks(const std::vector<Finding>& findings, size_t lines);

// Two lines compared on what they did at the same time: the units both
// share, a sign test over them counted as the independent units they are
// worth, the difference that matters on the same units, and the family of
// every pair's tests corrected as one. Knows no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/days.h"
#include "report/findings/finding.h"
#include "report/findings/rules.h"

// What two lines did at the same time: a day or a clock hour of each.
struct Unit {
    const Bucket* a;
    const Bucket* b;
};

struct SharedUnits {
    bool byDays = false;
    int64_t width = kHourSeconds;
    int64_t least = kAnsweredPerUnit; // the answered probes of each line a unit takes
    std::vector<Unit> units;
    // Of days, the clock hours within them both lines share, which show how much a day carries into the next.
    std::vector<Unit> hours;
};

// One figure of two lines tested over their shared units.
struct Test {
    int64_t wins = 0, losses = 0; // units a did better on, and worse
    int64_t units = 0;
    double effective = 0;
    double p = 1;
    int side = 0; // +1: a is better on the shared units as a whole, -1: b is; 0: no difference that matters
};

// How far apart the paired receive medians may be: a (1 - kSignificance) confidence interval of the
// mean of b's less a's over the shared units, counted as the independent units they are worth.
struct Bound {
    double mean = 0, halfWidth = 0, effective = 0;
    double days = 0; // the span the units cover
    // The largest difference it still allows, in whole ms up, so the words stay true.
    int32_t WithinMs() const;
};

struct Pair {
    size_t a, b;
    SharedUnits shared;
    Test latency, failures;
    // Over the shared units with receive times: each line's median of its units' medians.
    int32_t medianA = 0, medianB = 0;
    double medianGap = 0; // the median of the paired differences, b's less a's, ms
    // Over the shared units: each line's failure share.
    double failedA = 0, failedB = 0;
    int side = 0; // once the family is corrected: +1 a ahead, -1 b ahead
    bool onLatency = false, onFailures = false;
    std::optional<Bound> bound; // none of fewer than two units with receive times
};

// The fewest independent units, all won, that the strictest bound of a family of tests takes.
int64_t UnitsToHold(size_t tests);

// Lines a and b compared on their units from the time from on; daysToHold: as many days as a pair's
// tests need to hold in their family, all won.
Pair Compare(size_t a, size_t b, const LogStats& sa, const LogStats& sb, const std::vector<Day>& daysA,
             const std::vector<Day>& daysB, int64_t daysToHold, int64_t from = INT64_MIN);

// The family of every pair's two tests corrected as one; each pair's verdict.
void Decide(std::vector<Pair>& pairs);

ComparedUnits ComparedOf(const Pair& p);
// The pair as a step of the order, better ahead, on the tests that held for it.
BetterFinding Better(const Pair& p, size_t better);

// The difference in ms of a pair's receive medians that matters to a person.
double MattersMs(const Pair& p);
// Two failure shares, in per cent, that differ by what matters: the fewer at most kFailuresMatterRatio
// of the more, and kFailuresMatterPoints fewer.
bool FailuresMatter(double percent, double otherPercent);
// The bound within which a pair's receive medians are alike: kAlikePercent of the lower, kAlikeMs at least.
double AlikeMs(const Pair& p);
// The pair's bound is within AlikeMs and their failure shares do not differ by what matters.
bool Alike(const Pair& p);
// How far apart a pair no test separates may be, why the data cannot tell, and how much more time would;
// unitsToHold: the independent units, all won, the strictest test of the pairs' family takes.
Unsettled UnsettledOf(const Pair& p, int64_t probedSecondsA, int64_t probedSecondsB, int64_t unitsToHold);

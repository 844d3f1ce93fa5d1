// The statistics the findings rest on. Knows no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The two-sided exact sign test's p of wins against losses (ties left out).
double SignTestP(int64_t wins, int64_t losses);
// Mann–Kendall's two-sided p for a monotone trend in values taken at equal steps; its variance
// taken varianceFactor times, for values that are not independent (n over their effective count).
double MannKendallP(const std::vector<double>& values, double varianceFactor = 1);
// Theil–Sen: the median of the slopes between every two values taken at places at.
double TheilSenSlope(const std::vector<double>& at, const std::vector<double>& values);
// The middle value, of an even count the mean of the two middle ones; values not empty.
double Median(std::vector<double> values);

// Student's t test of the mean of values against 0, two-sided; 1 of fewer than two values. Their
// standard deviation is taken as at least floorSd, the spread their rounding alone gives them, so
// values too coarse to vary do not hold by their sameness.
double TTestP(const std::vector<double>& values, double floorSd = 0);
// The spread the log ratio of two whole-ms figures takes from their rounding (LogRatio's, of a ms either side of half).
double RoundingSd(double a, double b);
// The two-sided p of Student's t at df degrees of freedom (df > 0, not whole too).
double StudentTwoSidedP(double t, double df);
// The t whose two-sided p at df degrees of freedom is p (0 < p < 1).
double StudentQuantile(double p, double df);

// How many independent values a series of values taken at equal steps is
// worth: n (1 - r) / (1 + r), r its lag-one autocorrelation corrected for the
// bias of a short series, taken errors standard errors above that (so that a
// series that wanders is seldom taken for more units than it holds) and 0
// where below; startsRun marks where each run of consecutive steps begins, so
// no pair across a gap counts. At most n.
double EffectiveCount(const std::vector<double>& values, const std::vector<bool>& startsRun, double errors);
// How many independent days n daily figures are worth, each a figure of hoursPerDay hours whose
// level carries from hour to hour as an AR(1): its lag-one autocorrelation taken from the hourly
// values (startsRun as for EffectiveCount), corrected and raised errors standard errors as there.
// A few days show their own dependence too poorly to count it; the many hours within them show it
// well, and a wander of hours carries into the next day by what is left at the day's end. At most n.
double EffectiveDays(double n, const std::vector<double>& hourly, const std::vector<bool>& startsRun, double errors,
                     int hoursPerDay);
// The lag-one autocorrelation r of n values, corrected for the bias of a short series and taken
// errors standard errors above that, within [0, 0.98].
double UpperAutocorrelation(double r, double n, double errors);

// Holm's step-down over a family of p values at level alpha: which of them hold.
std::vector<bool> HolmHolds(const std::vector<double>& ps, double alpha);

// Of tests run one a line, those that hold in their family under Holm at level alpha: test(line, f, p)
// says whether the line is tested at all, with its finding f and p.
template <typename Kind, typename Test>
std::vector<Kind> HeldOverLines(const std::vector<size_t>& lines, double alpha, Test test)
{
    std::vector<Kind> tested;
    std::vector<double> ps;
    for (size_t line : lines) {
        Kind f{};
        double p = 1;
        if (test(line, f, p)) {
            tested.push_back(f);
            ps.push_back(p);
        }
    }
    const std::vector<bool> holds = HolmHolds(ps, alpha);
    std::vector<Kind> held;
    for (size_t k = 0; k < tested.size(); ++k)
        if (holds[k])
            held.push_back(tested[k]);
    return held;
}

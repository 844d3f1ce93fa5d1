#include "report/findings/changes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "report/findings/rules.h"
#include "report/findings/statistics.h"

namespace {

// A line's clock hours of its whole days, those with enough answers, oldest first.
struct Hours {
    std::vector<double> level; // log(ms + 1) of the receive median, as LogRatio takes it
    std::vector<double> ms;
    std::vector<double> at; // hours since 1970
    std::vector<bool> startsRun;
    std::vector<size_t> dayOf; // its day's place among the days
};

Hours HoursOf(const std::vector<Day>& days)
{
    Hours h;
    int64_t last = INT64_MIN;
    for (size_t d = 0; d < days.size(); ++d)
        for (const Bucket* b : days[d].hours)
            if (b != nullptr && Answered(*b) >= kAnsweredPerUnit) {
                h.level.push_back(std::log(b->receiveMedian + 1.0));
                h.ms.push_back(b->receiveMedian);
                h.at.push_back(static_cast<double>(b->start / kHourSeconds));
                h.startsRun.push_back(b->start != last + kHourSeconds);
                h.dayOf.push_back(d);
                last = b->start;
            }
    return h;
}

double Mean(const std::vector<double>& v, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += v[i];
    return sum / static_cast<double>(to - from);
}

// The squares a straight line fitted by least squares leaves.
double LineSquares(const std::vector<double>& at, const std::vector<double>& y)
{
    const double ma = Mean(at, 0, at.size()), my = Mean(y, 0, y.size());
    double sxx = 0, sxy = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        sxx += (at[i] - ma) * (at[i] - ma);
        sxy += (at[i] - ma) * (y[i] - my);
    }
    const double slope = sxx > 0 ? sxy / sxx : 0;
    double squares = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        const double r = y[i] - my - slope * (at[i] - ma);
        squares += r * r;
    }
    return squares;
}

// How much the hours' dependence, carried across midnight, widens the variance of a difference of the
// days' means: the lag-one correlation rho of two neighbouring days' means of an AR(1) of the hours,
// its phi the hours' about the step at split (taken high, as the pairs take it), as (1 + rho) / (1 - rho).
double DayInflation(const Hours& h, size_t split)
{
    const size_t n = h.level.size();
    const double before = Mean(h.level, 0, split), since = Mean(h.level, split, n);
    // Cut to a billionth, far below a whole ms's share of a log: the means' last bits are no dependence.
    std::vector<double> residuals;
    for (size_t i = 0; i < n; ++i)
        residuals.push_back(std::round((h.level[i] - (i < split ? before : since)) * 1e9) / 1e9);
    const double nn = static_cast<double>(n), e = EffectiveCount(residuals, h.startsRun, kAutocorrelationErrors);
    const double phi = std::clamp((nn - e) / (nn + e), 0.0, 0.98), hours = kDayHours;
    const double carried = 1 - std::pow(phi, hours);
    const double within = hours * (1 + phi) / (1 - phi) - 2 * phi * carried / ((1 - phi) * (1 - phi));
    const double across = phi * carried * carried / ((1 - phi) * (1 - phi));
    const double rho = std::clamp(across / within, 0.0, 0.98);
    return (1 + rho) / (1 - rho);
}

// The step at the start of each day with enough days either side: the best's p, paid for by the splits
// tried, and the step in f; p 1 where none matters, held and fits better than a line. False where no
// day could start one: the line is then none of the family.
bool Change(size_t line, const std::vector<Day>& days, ChangeFinding& f, double& p)
{
    p = 1;
    const Hours h = HoursOf(days);
    const size_t n = h.level.size();
    double rounding = 0; // the variance a day's level takes from its hours' whole ms, at the least
    for (double ms : h.ms)
        rounding += 1 / (12 * (ms + 1) * (ms + 1));
    rounding /= std::max<double>(1, static_cast<double>(n));
    // The days' levels: the mean of their hours' logs; their places, in days since 1970.
    std::vector<double> dayLevel, dayAt;
    std::vector<size_t> firstHour, dayIndex;
    for (size_t i = 0; i < n;) {
        const size_t d = h.dayOf[i], first = i;
        while (i < n && h.dayOf[i] == d)
            ++i;
        dayLevel.push_back(Mean(h.level, first, i));
        dayAt.push_back(static_cast<double>(days[d].day->start / kDaySeconds));
        firstHour.push_back(first);
        dayIndex.push_back(d);
    }
    const size_t m = dayLevel.size();
    const double lineSquares = LineSquares(dayAt, dayLevel);
    int64_t splits = 0;
    double best = 1;
    bool any = false;
    for (size_t k = static_cast<size_t>(kDaysEachSideOfChange); k + static_cast<size_t>(kDaysEachSideOfChange) <= m; ++k) {
        ++splits;
        const double before = Mean(dayLevel, 0, k), since = Mean(dayLevel, k, m);
        double squares = 0;
        for (size_t i = 0; i < m; ++i)
            squares += (dayLevel[i] - (i < k ? before : since)) * (dayLevel[i] - (i < k ? before : since));
        // A straight line fits as well: a trend, not a step.
        if (squares >= lineSquares)
            continue;
        const size_t split = firstHour[k];
        const double fromMs = Median(std::vector<double>(h.ms.begin(), h.ms.begin() + static_cast<ptrdiff_t>(split)));
        const double toMs = Median(std::vector<double>(h.ms.begin() + static_cast<ptrdiff_t>(split), h.ms.end()));
        const double larger = std::max(fromMs, toMs), smaller = std::min(fromMs, toMs);
        if (!kChangeRatio.AtLeast(larger, smaller) || larger - smaller < kChangeMs)
            continue;
        const double halfway = (std::log(fromMs + 1) + std::log(toMs + 1)) / 2;
        // It held: every day before on the old side of halfway, and every day since on the new.
        bool held = true;
        for (size_t i = 0; i < m; ++i)
            held = held && ((i < k) == (toMs > fromMs) ? dayLevel[i] < halfway : dayLevel[i] > halfway);
        if (!held)
            continue;
        const double variance = std::max(rounding, squares / static_cast<double>(m - 2));
        const double inflation = DayInflation(h, split);
        const double error = std::sqrt(variance * inflation * (1 / static_cast<double>(k) + 1 / static_cast<double>(m - k)));
        const double stepP = StudentTwoSidedP((since - before) / error, std::max(1.0, static_cast<double>(m) / inflation - 2));
        if (!any || stepP < best) {
            any = true;
            best = stepP;
            f = {line, days[dayIndex[k]].day->start, WholeMs(fromMs), WholeMs(toMs), static_cast<int64_t>(k), static_cast<int64_t>(m - k)};
        }
    }
    if (any)
        p = std::min(1.0, best * static_cast<double>(splits));
    return splits > 0;
}

} // namespace

std::vector<ChangeFinding> Changes(const std::vector<size_t>& probed, const std::vector<std::vector<Day>>& days)
{
    return HeldOverLines<ChangeFinding>(probed, kSignificance,
                                        [&](size_t line, ChangeFinding& f, double& p) { return Change(line, days[line], f, p); });
}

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

// The jump into the hour at split from the hour before it, as Student's t against the line's other
// hour-to-hour changes: a level that wanders changes from one hour to the next by as much as it
// wanders, and a steady trend by a constant those changes' mean takes up, so neither makes a jump.
// False where the hour before is not the one next to it: no jump is seen there.
bool Jump(const Hours& h, size_t split, double rounding, double& t, double& df)
{
    if (split == 0 || h.startsRun[split])
        return false;
    std::vector<double> others;
    for (size_t i = 1; i < h.level.size(); ++i)
        if (!h.startsRun[i] && i != split)
            others.push_back(h.level[i] - h.level[i - 1]);
    if (others.size() < 2)
        return false;
    const double n = static_cast<double>(others.size()), mean = Mean(others, 0, others.size());
    double squares = 0;
    for (double d : others)
        squares += (d - mean) * (d - mean);
    // Two hours' whole ms leave their change at least their rounding's spread.
    const double sd = std::max(std::sqrt(2 * rounding), std::sqrt(squares / (n - 1)));
    t = (h.level[split] - h.level[split - 1] - mean) / (sd * std::sqrt(1 + 1 / n));
    df = n - 1;
    return true;
}

// How far a day's level (the mean of its hours' logs) strays by the wander alone, at most: the hours
// about the two sides' means as an AR(1), its coefficient and innovations from the pairs of hours
// within a day (the step sits between days), each day's mean of its hours then by that AR(1).
std::vector<double> DaySpreads(const Hours& h, size_t split, const std::vector<double>& dayHours)
{
    const size_t n = h.level.size();
    const double before = Mean(h.level, 0, split), since = Mean(h.level, split, n);
    std::vector<double> r;
    for (size_t i = 0; i < n; ++i)
        r.push_back(h.level[i] - (i < split ? before : since));
    double lagged = 0, squares = 0, pairs = 0;
    for (size_t i = 1; i < n; ++i)
        if (!h.startsRun[i] && h.dayOf[i] == h.dayOf[i - 1]) {
            lagged += r[i] * r[i - 1];
            squares += r[i - 1] * r[i - 1];
            ++pairs;
        }
    const double phi = squares > 0 ? UpperAutocorrelation(lagged / squares, pairs, 0) : 0;
    double innovations = 0;
    for (size_t i = 1; i < n; ++i)
        if (!h.startsRun[i] && h.dayOf[i] == h.dayOf[i - 1])
            innovations += (r[i] - phi * r[i - 1]) * (r[i] - phi * r[i - 1]);
    const double variance = innovations / std::max(1.0, pairs) / (1 - phi * phi);
    std::vector<double> spreads;
    for (double hours : dayHours) {
        const double carried = 1 - std::pow(phi, hours);
        const double sum = hours * (1 + phi) / (1 - phi) - 2 * phi * carried / ((1 - phi) * (1 - phi));
        spreads.push_back(std::sqrt(variance * sum) / hours);
    }
    return spreads;
}

// The step at the start of each day with enough days either side and the hour before it next to its
// first: the best's p, paid for by the splits tried, and the step in f; p 1 where none matters, held
// and fits better than a line. False where no day could start one: the line is then none of the family.
bool Change(size_t line, const std::vector<Day>& days, ChangeFinding& f, double& p)
{
    p = 1;
    const Hours h = HoursOf(days);
    const size_t n = h.level.size();
    double rounding = 0; // the variance an hour's level takes from its whole ms, on the mean
    for (double ms : h.ms)
        rounding += 1 / (12 * (ms + 1) * (ms + 1));
    rounding /= std::max<double>(1, static_cast<double>(n));
    // The days' levels: the mean of their hours' logs; their places, in days since 1970.
    std::vector<double> dayLevel, dayAt, dayHours;
    std::vector<size_t> firstHour, dayIndex;
    for (size_t i = 0; i < n;) {
        const size_t d = h.dayOf[i], first = i;
        while (i < n && h.dayOf[i] == d)
            ++i;
        dayLevel.push_back(Mean(h.level, first, i));
        dayAt.push_back(static_cast<double>(days[d].day->start / kDaySeconds));
        dayHours.push_back(static_cast<double>(i - first));
        firstHour.push_back(first);
        dayIndex.push_back(d);
    }
    const size_t m = dayLevel.size();
    const double lineSquares = LineSquares(dayAt, dayLevel);
    int64_t splits = 0;
    double best = 1;
    bool any = false;
    // Each day's jump into its first hour, 0 where none is seen.
    std::vector<double> jumps(m, 0), dfs(m, 0);
    std::vector<bool> seen(m, false);
    for (size_t k = 1; k < m; ++k)
        seen[k] = Jump(h, firstHour[k], rounding, jumps[k], dfs[k]);
    for (size_t k = static_cast<size_t>(kDaysEachSideOfChange); k + static_cast<size_t>(kDaysEachSideOfChange) <= m; ++k) {
        if (!seen[k])
            continue;
        const double t = jumps[k];
        const size_t split = firstHour[k];
        ++splits;
        const double before = Mean(dayLevel, 0, k), since = Mean(dayLevel, k, m);
        double squares = 0;
        for (size_t i = 0; i < m; ++i)
            squares += (dayLevel[i] - (i < k ? before : since)) * (dayLevel[i] - (i < k ? before : since));
        // A straight line fits as well: a trend, not a step.
        if (squares >= lineSquares)
            continue;
        const double fromMs = Median(std::vector<double>(h.ms.begin(), h.ms.begin() + static_cast<ptrdiff_t>(split)));
        const double toMs = Median(std::vector<double>(h.ms.begin() + static_cast<ptrdiff_t>(split), h.ms.end()));
        const double larger = std::max(fromMs, toMs), smaller = std::min(fromMs, toMs);
        if (!kChangeRatio.AtLeast(larger, smaller) || larger - smaller < kChangeMs)
            continue;
        // The jump the way the step goes.
        if ((t > 0) != (toMs > fromMs))
            continue;
        const double halfway = (std::log(fromMs + 1) + std::log(toMs + 1)) / 2;
        // It held: every day before on the old side of halfway, and every day since on the new, but
        // for what the wander alone strays a day's level by.
        const std::vector<double> spreads = DaySpreads(h, split, dayHours);
        bool held = true;
        for (size_t i = 0; i < m; ++i) {
            const double slack = kChangeHeldErrors * spreads[i];
            held = held && ((i < k) == (toMs > fromMs) ? dayLevel[i] < halfway + slack : dayLevel[i] > halfway - slack);
        }
        // It stayed: no later day jumped back by a jump that holds by itself.
        for (size_t j = k + 1; j < m; ++j)
            held = held && !(seen[j] && (jumps[j] > 0) != (t > 0) && StudentTwoSidedP(jumps[j], dfs[j]) < kSignificance);
        if (!held)
            continue;
        const double stepP = StudentTwoSidedP(t, dfs[k]);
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

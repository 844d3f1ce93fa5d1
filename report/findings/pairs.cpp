#include "report/findings/pairs.h"

#include <algorithm>
#include <cmath>

#include "report/findings/rules.h"
#include "report/findings/statistics.h"

namespace {

// Two series' buckets of the same start from the time from on, both probed at least least times.
std::vector<Unit> SameTimes(const BucketList& a, const BucketList& b, int64_t from,
                            const std::vector<int64_t>* only = nullptr, int64_t least = kAnsweredPerUnit)
{
    std::vector<Unit> units;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i].start < b[j].start) {
            ++i;
        } else if (b[j].start < a[i].start) {
            ++j;
        } else {
            if (a[i].start >= from && a[i].probes >= least && b[j].probes >= least &&
                (only == nullptr || std::binary_search(only->begin(), only->end(), a[i].start)))
                units.push_back({&a[i], &b[j]});
            ++i, ++j;
        }
    }
    return units;
}

// daysToHold: as many days as a pair's tests need to hold in their family, all won.
SharedUnits UnitsOf(const LogStats& a, const LogStats& b, const std::vector<Day>& daysA, const std::vector<Day>& daysB,
                    int64_t daysToHold, int64_t from)
{
    // Days, where there are enough of them to hold, else clock hours.
    std::vector<int64_t> wholeA, both;
    for (const Day& d : daysA)
        wholeA.push_back(d.day->start);
    for (const Day& d : daysB)
        if (std::binary_search(wholeA.begin(), wholeA.end(), d.day->start))
            both.push_back(d.day->start);
    SharedUnits shared;
    shared.units = SameTimes(a.Daily().Buckets(), b.Daily().Buckets(), from, &both);
    if (static_cast<int64_t>(shared.units.size()) >= daysToHold) {
        shared.byDays = true;
        shared.width = kDaySeconds;
        for (const Unit& u : SameTimes(a.Hourly().Buckets(), b.Hourly().Buckets(), from)) {
            const auto day = std::upper_bound(both.begin(), both.end(), u.a->start);
            if (day != both.begin() && u.a->start < *std::prev(day) + kDaySeconds)
                shared.hours.push_back(u);
        }
        return shared;
    }
    shared.units = SameTimes(a.Hourly().Buckets(), b.Hourly().Buckets(), from);
    // A trial of fewer hours than a test holds on, all won: its minutes, where both lines' are summed by the minute.
    if (static_cast<int64_t>(shared.units.size()) < daysToHold && a.Export().Seconds() == kMinuteSeconds &&
        b.Export().Seconds() == kMinuteSeconds) {
        shared.width = kMinuteSeconds;
        shared.least = kAnsweredPerMinute;
        shared.units = SameTimes(a.Export().Buckets(), b.Export().Buckets(), from, nullptr, kAnsweredPerMinute);
    }
    return shared;
}

// The paired distances of two lines' figures over units of width seconds, where each run of
// consecutive ones begins, and the units a did better on and worse.
template <typename FigureOf, typename Distance>
Test Gaps(const std::vector<Unit>& units, int64_t width, FigureOf figureOf, Distance distance, std::vector<double>& gaps,
          std::vector<bool>& startsRun)
{
    Test t;
    int64_t last = INT64_MIN;
    for (const Unit& u : units) {
        double fa = 0, fb = 0;
        if (!figureOf(*u.a, fa) || !figureOf(*u.b, fb))
            continue;
        t.wins += fa < fb;
        t.losses += fb < fa;
        gaps.push_back(distance(fa, fb));
        startsRun.push_back(u.a->start != last + width);
        last = u.a->start;
    }
    t.units = static_cast<int64_t>(gaps.size());
    return t;
}

// How many independent units the gaps are worth: neighbouring hours as what their dependence
// leaves; days as what the dependence of the hours within them leaves of them.
double Effective(const SharedUnits& shared, const std::vector<double>& gaps, const std::vector<bool>& startsRun,
                 const std::vector<double>& hourGaps, const std::vector<bool>& hoursStartRun)
{
    if (!shared.byDays)
        return EffectiveCount(gaps, startsRun, kAutocorrelationErrors);
    return EffectiveDays(static_cast<double>(gaps.size()), hourGaps, hoursStartRun, kDayAutocorrelationErrors, kDayHours);
}

template <typename FigureOf, typename Distance>
Test SignTest(const SharedUnits& shared, FigureOf figureOf, Distance distance)
{
    std::vector<double> gaps, hourGaps;
    std::vector<bool> startsRun, hoursStartRun;
    Test t = Gaps(shared.units, shared.width, figureOf, distance, gaps, startsRun);
    Gaps(shared.hours, kHourSeconds, figureOf, distance, hourGaps, hoursStartRun);
    t.effective = Effective(shared, gaps, startsRun, hourGaps, hoursStartRun);
    const int64_t decided = t.wins + t.losses;
    if (decided > 0) {
        const double scale = std::min(1.0, t.effective / static_cast<double>(t.units));
        const int64_t wins = std::llround(static_cast<double>(t.wins) * scale);
        const int64_t losses = std::llround(static_cast<double>(t.losses) * scale);
        t.p = SignTestP(wins, losses);
    }
    return t;
}

// The interval of the mean of the paired gaps, counted as at least two independent units (its t then
// of one degree of freedom, as wide as so little allows); none of fewer than two gaps. Units count as
// the sign tests count them; hourGaps are the gaps of the hours within days.
std::optional<Bound> BoundOf(const SharedUnits& shared, const std::vector<double>& gaps, const std::vector<bool>& startsRun,
                             const std::vector<double>& hourGaps, const std::vector<bool>& hoursStartRun, double days)
{
    const size_t n = gaps.size();
    if (n < 2)
        return std::nullopt;
    double mean = 0;
    for (double g : gaps)
        mean += g;
    mean /= static_cast<double>(n);
    double squares = 0;
    for (double g : gaps)
        squares += (g - mean) * (g - mean);
    // Each gap is of two whole-ms medians: never less spread than their rounding gives.
    const double sd = std::max(std::sqrt(2.0 / 12), std::sqrt(squares / static_cast<double>(n - 1)));
    const double effective =
        std::clamp(Effective(shared, gaps, startsRun, hourGaps, hoursStartRun), 2.0, static_cast<double>(n));
    return Bound{mean, StudentQuantile(kSignificance, effective - 1) * sd / std::sqrt(effective), effective, days};
}

} // namespace

int32_t Bound::WithinMs() const
{
    return static_cast<int32_t>(std::ceil(std::fabs(mean) + halfWidth));
}

double MattersMs(const Pair& p)
{
    return std::max<double>(kLatencyMattersMs, static_cast<double>(kLatencyMattersPercent) / 100 * std::max(p.medianA, p.medianB));
}

int64_t UnitsToHold(size_t tests)
{
    int64_t n = 1;
    while (SignTestP(n, 0) >= kSignificance / static_cast<double>(tests))
        ++n;
    return n;
}

Pair Compare(size_t a, size_t b, const LogStats& sa, const LogStats& sb, const std::vector<Day>& daysA,
             const std::vector<Day>& daysB, int64_t daysToHold, int64_t from)
{
    Pair pair{a, b, UnitsOf(sa, sb, daysA, daysB, daysToHold, from), {}, {}, 0, 0, 0, 0, 0, 0, false, false, std::nullopt};
    const int64_t least = pair.shared.least;
    const auto receive = [least](const Bucket& u, double& ms) {
        ms = u.receiveMedian;
        return Answered(u) >= least;
    };
    pair.latency = SignTest(pair.shared, receive, [](double x, double y) {
        return LogRatio(static_cast<int32_t>(x), static_cast<int32_t>(y));
    });
    pair.failures = SignTest(
        pair.shared,
        [](const Bucket& u, double& share) {
            share = PercentOf(u.Failed(), u.probes);
            return true;
        },
        [](double x, double y) { return x - y; });
    // The difference that matters, on the same units: the median of the paired differences.
    std::vector<double> gaps, ofA, ofB;
    std::vector<bool> startsRun;
    int64_t probesA = 0, probesB = 0, failedA = 0, failedB = 0, last = INT64_MIN;
    for (const Unit& u : pair.shared.units) {
        probesA += u.a->probes, probesB += u.b->probes;
        failedA += u.a->Failed(), failedB += u.b->Failed();
        if (Answered(*u.a) >= least && Answered(*u.b) >= least) {
            gaps.push_back(u.b->receiveMedian - u.a->receiveMedian);
            ofA.push_back(u.a->receiveMedian);
            ofB.push_back(u.b->receiveMedian);
            startsRun.push_back(u.a->start != last + pair.shared.width);
            last = u.a->start;
        }
    }
    std::vector<double> hourGaps;
    std::vector<bool> hoursStartRun;
    Gaps(pair.shared.hours, kHourSeconds, receive, [](double x, double y) { return y - x; }, hourGaps, hoursStartRun);
    pair.bound = BoundOf(pair.shared, gaps, startsRun, hourGaps, hoursStartRun,
                         static_cast<double>(gaps.size() * pair.shared.width) / static_cast<double>(kDaySeconds));
    if (!gaps.empty()) {
        const double gap = Median(gaps);
        pair.medianGap = gap;
        pair.medianA = WholeMs(Median(ofA));
        pair.medianB = WholeMs(Median(ofB));
        const int32_t larger = std::max(pair.medianA, pair.medianB);
        const bool matters = std::fabs(gap) >= kLatencyMattersMs &&
                             100 * std::fabs(gap) >= static_cast<double>(kLatencyMattersPercent * larger);
        const int side = gap > 0 ? 1 : -1;
        // The test must point the way the difference does.
        if (matters && (side > 0) == (pair.latency.wins > pair.latency.losses))
            pair.latency.side = side;
    }
    pair.failedA = PercentOf(failedA, probesA);
    pair.failedB = PercentOf(failedB, probesB);
    if (FailuresMatter(pair.failedA, pair.failedB)) {
        const int side = pair.failedA < pair.failedB ? 1 : -1;
        if ((side > 0) == (pair.failures.wins > pair.failures.losses))
            pair.failures.side = side;
    }
    return pair;
}

void Decide(std::vector<Pair>& pairs)
{
    std::vector<double> ps;
    for (const Pair& p : pairs) {
        ps.push_back(p.latency.side != 0 ? p.latency.p : 1);
        ps.push_back(p.failures.side != 0 ? p.failures.p : 1);
    }
    const std::vector<bool> holds = HolmHolds(ps, kSignificance);
    for (size_t i = 0; i < pairs.size(); ++i) {
        Pair& p = pairs[i];
        const int lat = holds[2 * i] ? p.latency.side : 0, fail = holds[2 * i + 1] ? p.failures.side : 0;
        p.onLatency = lat != 0;
        p.onFailures = fail != 0;
        // Where the two measures point opposite ways, neither line is ahead.
        p.side = lat != 0 && fail != 0 && lat != fail ? 0 : (lat != 0 ? lat : fail);
    }
}

ComparedUnits ComparedOf(const Pair& p)
{
    const Test& t = p.onFailures && !p.onLatency ? p.failures : p.latency;
    return {p.shared.byDays, t.units, t.effective, p.shared.width};
}

BetterFinding Better(const Pair& p, size_t better)
{
    const bool aWins = better == p.a;
    // Of tests that point opposite ways, the one for the better line.
    const bool onLatency = p.onLatency && (p.latency.side > 0) == aWins;
    const bool onFailures = p.onFailures && (p.failures.side > 0) == aWins;
    const Test& decided = onLatency ? p.latency : p.failures;
    BetterFinding f{aWins ? p.a : p.b,
            aWins ? p.b : p.a,
            ComparedOf(p),
            aWins ? decided.wins : decided.losses,
            aWins ? p.medianA : p.medianB,
            aWins ? p.medianB : p.medianA,
            aWins ? p.failedA : p.failedB,
            aWins ? p.failedB : p.failedA,
            onLatency,
            onFailures};
    f.units = {p.shared.byDays, decided.units, decided.effective, p.shared.width};
    return f;
}

bool FailuresMatter(double percent, double otherPercent)
{
    const double fewer = std::min(percent, otherPercent), more = std::max(percent, otherPercent);
    return more - fewer >= kFailuresMatterPoints && kFailuresMatterRatio.AtMost(fewer, more);
}

double AlikeMs(const Pair& p)
{
    return std::max<double>(kAlikeMs, static_cast<double>(kAlikePercent) / 100 * std::min(p.medianA, p.medianB));
}

bool Alike(const Pair& p)
{
    return p.bound && p.bound->WithinMs() <= AlikeMs(p) && !FailuresMatter(p.failedA, p.failedB);
}

Unsettled UnsettledOf(const Pair& p, int64_t probedSecondsA, int64_t probedSecondsB, int64_t unitsToHold)
{
    Unsettled u;
    const int64_t shared = static_cast<int64_t>(p.shared.units.size()) * p.shared.width;
    if (p.bound)
        u.withinMs = p.bound->WithinMs();
    // Shared for less than half the time the shorter line probed, or less than a day of it.
    if (2 * shared < std::min(probedSecondsA, probedSecondsB) || shared < kDaySeconds)
        u.why = UnknownWhy::kBrief;
    else if (p.bound && kWandersRatio.AtMost(p.bound->effective, static_cast<double>(p.shared.units.size())))
        u.why = UnknownWhy::kWanders;
    if (!p.bound || p.bound->days <= 0)
        return u;
    // More of the same, for the bound to leave out 0 where its mean gap matters, else to fall within
    // what is alike: its width shrinks as the root of the independent units.
    const Bound& b = *p.bound;
    // A mean gap beyond what is alike settles only as one line ahead, which the tests give only where
    // the median gap matters: one line slow some hours of every day, alike the rest, never settles.
    const bool apart = std::fabs(b.mean) >= AlikeMs(p);
    if (apart && kNeverMattersRatio.AtMost(std::fabs(p.medianGap), MattersMs(p)))
        return u;
    const double room = apart ? std::fabs(b.mean) : AlikeMs(p) - std::fabs(b.mean);
    if (room <= 0)
        return u;
    // To be told apart, as many independent units as the sign test takes in its family, all won, too.
    const double needed = std::max(b.effective * (b.halfWidth / room) * (b.halfWidth / room),
                                   apart ? static_cast<double>(unitsToHold) : 0.0);
    const double moreDays = std::max(0.0, (needed - b.effective) * b.days / b.effective);
    if (moreDays <= static_cast<double>(kSettleDays)) {
        u.settles = true;
        u.moreSeconds = std::max<int64_t>(p.shared.width, static_cast<int64_t>(std::ceil(moreDays * kDaySeconds / p.shared.width)) * p.shared.width);
    }
    return u;
}

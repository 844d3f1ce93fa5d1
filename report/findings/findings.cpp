// A claim needs a test that holds at p < kSignificance, a family of tests
// corrected as one, on units of time both lines share and that are
// independent or counted as what their dependence leaves, and a difference a
// person would notice on those same units; otherwise the lines are alike.
// Every threshold is in rules.h, where the words that explain the rules take
// it from too.
#include "report/findings/findings.h"

#include <algorithm>
#include <cmath>

namespace {

// The receive times answered in a bucket.
int64_t Answered(const Bucket& b)
{
    return b.probes - b.Failed();
}

double PercentOf(int64_t part, int64_t whole)
{
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0;
}

// Two receive medians as one figure of how far apart they are: 0 where alike, the same either way.
double LogRatio(int32_t a, int32_t b)
{
    return std::log((a + 1.0) / (b + 1.0));
}

bool Slower(int32_t ms, int32_t than)
{
    return kSlowerRatio.AtLeast(ms, than) && ms >= than + kSlowerMs;
}

int32_t WholeMs(double ms)
{
    return static_cast<int32_t>(std::lround(ms));
}

// A line's whole day: its day bucket, and its clock hours by the hour of the day.
struct Day {
    const Bucket* day;
    const Bucket* hours[kDayHours];
};

// The days whose probes fall in at least kWholeDayHours of their clock hours, oldest first.
std::vector<Day> WholeDays(const LogStats& stats)
{
    std::vector<Day> days;
    const std::vector<Bucket>& hours = stats.Hourly().Buckets();
    size_t h = 0;
    for (const Bucket& d : stats.Daily().Buckets()) {
        Day day{&d, {}};
        int covered = 0;
        for (; h < hours.size() && hours[h].start < d.start + kDaySeconds; ++h)
            if (hours[h].start >= d.start) {
                day.hours[HourOfDay(hours[h].start)] = &hours[h];
                ++covered;
            }
        if (covered >= kWholeDayHours)
            days.push_back(day);
    }
    return days;
}

// Hours of the day flagged, as spans of consecutive ones, across midnight too; none where all are.
std::vector<HourSpan> SpansOf(const bool (&flagged)[kDayHours])
{
    std::vector<HourSpan> spans;
    int start = 0;
    while (start < kDayHours && flagged[start])
        ++start;
    if (start == kDayHours)
        return spans;
    // From the first unflagged hour round the clock once, so a span across midnight is one.
    for (int k = 1; k <= kDayHours; ++k) {
        const int h = (start + k) % kDayHours;
        if (flagged[h] && !flagged[(h + kDayHours - 1) % kDayHours]) {
            int to = h;
            while (flagged[to])
                to = (to + 1) % kDayHours;
            spans.push_back({h, to});
        }
    }
    std::sort(spans.begin(), spans.end(), [](HourSpan a, HourSpan b) { return a.fromHour < b.fromHour; });
    return spans;
}

bool InSpan(int hour, HourSpan span)
{
    return span.fromHour < span.toHour ? hour >= span.fromHour && hour < span.toHour
                                       : hour >= span.fromHour || hour < span.toHour;
}

int SpanLength(HourSpan span)
{
    return (span.toHour - span.fromHour + kDayHours - 1) % kDayHours + 1;
}

// The grade a figure earns on its scale: 5 at the first bound it meets, 1 past the last.
template <typename T, size_t Count, typename Meets>
int GradeOn(T value, const T (&bounds)[Count], Meets meets)
{
    for (size_t i = 0; i < Count; ++i)
        if (meets(value, bounds[i]))
            return 5 - static_cast<int>(i);
    return 1;
}

GradeFinding Grade(size_t line, const LogStats& stats)
{
    const LineCounts& c = stats.Counts();
    GradeFinding f{line, 0, GradeFigure::kAvailability, PercentOf(c.Probes() - c.Failed(), c.Probes()),
                   stats.Receive().Percentile(0.5).value_or(0), c.Jitter().value_or(0)};
    const int grades[] = {GradeOn(f.availabilityPercent, kAvailabilityBounds, [](double v, double b) { return v >= b; }),
                          stats.Receive().Count() ? GradeOn(f.median, kMedianBounds, [](int32_t v, int32_t b) { return v < b; }) : 1,
                          c.Jitter() ? GradeOn(f.jitter, kJitterBounds, [](int32_t v, int32_t b) { return v < b; }) : 5};
    const auto weakest = std::min_element(std::begin(grades), std::end(grades));
    f.decidedBy = static_cast<GradeFigure>(weakest - std::begin(grades));
    f.grade = *weakest;
    return f;
}

// What two lines did at the same time: a day or a clock hour of each.
struct Unit {
    const Bucket* a;
    const Bucket* b;
};

struct SharedUnits {
    bool byDays = false;
    int64_t width = kHourSeconds;
    std::vector<Unit> units;
};

// Two series' buckets of the same start, both probed at least kAnsweredPerUnit times.
std::vector<Unit> SameTimes(const std::vector<Bucket>& a, const std::vector<Bucket>& b,
                            const std::vector<int64_t>* only = nullptr)
{
    std::vector<Unit> units;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i].start < b[j].start) {
            ++i;
        } else if (b[j].start < a[i].start) {
            ++j;
        } else {
            if (a[i].probes >= kAnsweredPerUnit && b[j].probes >= kAnsweredPerUnit &&
                (only == nullptr || std::binary_search(only->begin(), only->end(), a[i].start)))
                units.push_back({&a[i], &b[j]});
            ++i, ++j;
        }
    }
    return units;
}

// The fewest independent units, all won, that the strictest bound of a family of tests takes.
int64_t UnitsToHold(size_t tests)
{
    int64_t n = 1;
    while (SignTestP(n, 0) >= kSignificance / static_cast<double>(tests))
        ++n;
    return n;
}

// daysToHold: as many days as a pair's tests need to hold in their family, all won.
SharedUnits UnitsOf(const LogStats& a, const LogStats& b, const std::vector<Day>& daysA, const std::vector<Day>& daysB,
                    int64_t daysToHold)
{
    // Days, where there are enough of them to hold, else clock hours.
    std::vector<int64_t> wholeA, both;
    for (const Day& d : daysA)
        wholeA.push_back(d.day->start);
    for (const Day& d : daysB)
        if (std::binary_search(wholeA.begin(), wholeA.end(), d.day->start))
            both.push_back(d.day->start);
    SharedUnits shared;
    shared.units = SameTimes(a.Daily().Buckets(), b.Daily().Buckets(), &both);
    if (static_cast<int64_t>(shared.units.size()) >= daysToHold) {
        shared.byDays = true;
        shared.width = kDaySeconds;
        return shared;
    }
    shared.units = SameTimes(a.Hourly().Buckets(), b.Hourly().Buckets());
    return shared;
}

// One figure of two lines tested over their shared units: a sign test over the units with a
// figure in both, counted as the independent units they are worth.
struct Test {
    int64_t wins = 0, losses = 0; // units a did better on, and worse
    int64_t units = 0;
    double effective = 0;
    double p = 1;
    int side = 0; // +1: a is better on the shared units as a whole, -1: b is; 0: no difference that matters
};

template <typename FigureOf, typename Distance>
Test SignTest(const SharedUnits& shared, FigureOf figureOf, Distance distance)
{
    Test t;
    std::vector<double> gaps;
    std::vector<bool> startsRun;
    int64_t last = INT64_MIN;
    for (const Unit& u : shared.units) {
        double fa = 0, fb = 0;
        if (!figureOf(*u.a, fa) || !figureOf(*u.b, fb))
            continue;
        t.wins += fa < fb;
        t.losses += fb < fa;
        gaps.push_back(distance(fa, fb));
        startsRun.push_back(u.a->start != last + shared.width);
        last = u.a->start;
    }
    t.units = static_cast<int64_t>(gaps.size());
    // Days are independent enough; neighbouring hours count as what their dependence leaves.
    t.effective = shared.byDays ? static_cast<double>(t.units) : EffectiveCount(gaps, startsRun, kAutocorrelationErrors);
    const int64_t decided = t.wins + t.losses;
    if (decided > 0) {
        const double scale = std::min(1.0, t.effective / static_cast<double>(t.units));
        const int64_t wins = std::llround(static_cast<double>(t.wins) * scale);
        const int64_t losses = std::llround(static_cast<double>(t.losses) * scale);
        t.p = SignTestP(wins, losses);
    }
    return t;
}

struct Pair {
    size_t a, b;
    SharedUnits shared;
    Test latency, failures;
    // Over the shared units with receive times: each line's median of its units' medians.
    int32_t medianA = 0, medianB = 0;
    // Over the shared units: each line's failure share.
    double failedA = 0, failedB = 0;
    int side = 0; // once the family is corrected: +1 a ahead, -1 b ahead
    bool onLatency = false, onFailures = false;
};

Pair Compare(size_t a, size_t b, const LogStats& sa, const LogStats& sb, const std::vector<Day>& daysA,
             const std::vector<Day>& daysB, int64_t daysToHold)
{
    Pair pair{a, b, UnitsOf(sa, sb, daysA, daysB, daysToHold), {}, {}};
    const auto receive = [](const Bucket& u, double& ms) {
        ms = u.receiveMedian;
        return Answered(u) >= kAnsweredPerUnit;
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
    int64_t probesA = 0, probesB = 0, failedA = 0, failedB = 0;
    for (const Unit& u : pair.shared.units) {
        probesA += u.a->probes, probesB += u.b->probes;
        failedA += u.a->Failed(), failedB += u.b->Failed();
        if (Answered(*u.a) >= kAnsweredPerUnit && Answered(*u.b) >= kAnsweredPerUnit) {
            gaps.push_back(u.b->receiveMedian - u.a->receiveMedian);
            ofA.push_back(u.a->receiveMedian);
            ofB.push_back(u.b->receiveMedian);
        }
    }
    if (!gaps.empty()) {
        const double gap = Median(gaps);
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
    const double fewer = std::min(pair.failedA, pair.failedB), more = std::max(pair.failedA, pair.failedB);
    if (more - fewer >= kFailuresMatterPoints && kFailuresMatterRatio.AtMost(fewer, more)) {
        const int side = pair.failedA < pair.failedB ? 1 : -1;
        if ((side > 0) == (pair.failures.wins > pair.failures.losses))
            pair.failures.side = side;
    }
    return pair;
}

// The family of every pair's two tests corrected as one; each pair's verdict.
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
    return {p.shared.byDays, t.units, t.effective};
}

BetterFinding Better(const Pair& p)
{
    const bool aWins = p.side > 0;
    const Test& decided = p.onLatency ? p.latency : p.failures;
    return {aWins ? p.a : p.b,
            aWins ? p.b : p.a,
            ComparedOf(p),
            aWins ? decided.wins : decided.losses,
            aWins ? p.medianA : p.medianB,
            aWins ? p.medianB : p.medianA,
            aWins ? p.failedA : p.failedB,
            aWins ? p.failedB : p.failedA,
            p.onLatency,
            p.onFailures};
}

// The spans of hours of the day in which one line of a pair is consistently slower than the
// other, beyond what the rest of those days shows; tests is how many pairs are tested.
std::vector<BetterHoursFinding> BetterHours(const Pair& pair, const std::vector<Day>& daysA,
                                            const std::vector<Day>& daysB, size_t tests)
{
    // The whole days both lines have, each line's hours of them.
    std::vector<std::pair<const Day*, const Day*>> days;
    for (size_t i = 0, j = 0; i < daysA.size() && j < daysB.size();) {
        if (daysA[i].day->start != daysB[j].day->start) {
            (daysA[i].day->start < daysB[j].day->start ? i : j)++;
            continue;
        }
        days.emplace_back(&daysA[i++], &daysB[j++]);
    }
    std::vector<BetterHoursFinding> found;
    if (static_cast<int64_t>(days.size()) < kDaysForDailyPatterns)
        return found;
    const auto answered = [](const Bucket* h) { return h != nullptr && Answered(*h) >= kAnsweredPerUnit; };
    bool worseA[kDayHours] = {}, worseB[kDayHours] = {};
    for (int h = 0; h < kDayHours; ++h) {
        std::vector<double> beyond;
        int64_t covered = 0, slowerA = 0, slowerB = 0;
        for (const auto& [da, db] : days) {
            if (!answered(da->hours[h]) || !answered(db->hours[h]))
                continue;
            std::vector<double> rest;
            for (int k = 0; k < kDayHours; ++k)
                if (k != h && answered(da->hours[k]) && answered(db->hours[k]))
                    rest.push_back(LogRatio(da->hours[k]->receiveMedian, db->hours[k]->receiveMedian));
            if (rest.empty())
                continue;
            const int32_t ma = da->hours[h]->receiveMedian, mb = db->hours[h]->receiveMedian;
            beyond.push_back(LogRatio(ma, mb) - Median(rest));
            ++covered;
            slowerA += Slower(ma, mb);
            slowerB += Slower(mb, ma);
        }
        if (covered < kDaysForDailyPatterns ||
            TTestP(beyond) >= kSignificance / static_cast<double>(kDayHours * tests))
            continue;
        worseA[h] = 100 * slowerA >= kSlowDaysPercent * covered && Median(beyond) > 0;
        worseB[h] = 100 * slowerB >= kSlowDaysPercent * covered && Median(beyond) < 0;
    }
    for (const bool aWorse : {true, false})
        for (HourSpan span : SpansOf(aWorse ? worseA : worseB)) {
            BetterHoursFinding f{aWorse ? pair.b : pair.a, aWorse ? pair.a : pair.b, span, 0, 0, 0, 0};
            std::vector<double> better, worse;
            for (const auto& [da, db] : days) {
                std::vector<double> ofA, ofB;
                for (int h = 0; h < kDayHours; ++h)
                    if (InSpan(h, span) && answered(da->hours[h]) && answered(db->hours[h])) {
                        ofA.push_back(da->hours[h]->receiveMedian);
                        ofB.push_back(db->hours[h]->receiveMedian);
                    }
                if (static_cast<int>(ofA.size()) < SpanLength(span))
                    continue;
                ++f.days;
                const double ma = Median(ofA), mb = Median(ofB);
                f.heldDays += aWorse ? Slower(WholeMs(ma), WholeMs(mb)) : Slower(WholeMs(mb), WholeMs(ma));
                (aWorse ? worse : better).insert((aWorse ? worse : better).end(), ofA.begin(), ofA.end());
                (aWorse ? better : worse).insert((aWorse ? better : worse).end(), ofB.begin(), ofB.end());
            }
            if (f.days == 0)
                continue;
            f.median = WholeMs(Median(better));
            f.otherMedian = WholeMs(Median(worse));
            found.push_back(f);
        }
    return found;
}

// The spans of clock hours slow or failing on most of the whole days that cover them; lines is how
// many lines are tested.
std::vector<SlowHoursFinding> SlowHours(size_t line, const LogStats& stats, const std::vector<Day>& days, size_t lines)
{
    const auto probed = [](const Bucket* h) { return h != nullptr && h->probes >= kAnsweredPerUnit; };
    // Whether an hour of a day was slow, or failing, against the day as a whole.
    const auto slowOn = [&](const Day& d, int h) {
        const Bucket* b = d.hours[h];
        const double hourFailed = PercentOf(b->Failed(), b->probes), dayFailed = PercentOf(d.day->Failed(), d.day->probes);
        const bool failing = hourFailed >= kFailingPercent && kFailingRatio.AtLeast(hourFailed, dayFailed);
        const bool slower = Answered(*b) >= kAnsweredPerUnit && d.day->receiveMedian != Bucket::kNone &&
                            Slower(b->receiveMedian, d.day->receiveMedian);
        return std::pair<bool, bool>{slower, failing};
    };
    bool flagged[kDayHours] = {};
    for (int h = 0; h < kDayHours; ++h) {
        int64_t covering = 0, slower = 0, failing = 0;
        std::vector<double> beyond;
        for (const Day& d : days) {
            if (!probed(d.hours[h]))
                continue;
            ++covering;
            const auto [s, f] = slowOn(d, h);
            slower += s;
            failing += f;
            if (Answered(*d.hours[h]) >= kAnsweredPerUnit && d.day->receiveMedian != Bucket::kNone)
                beyond.push_back(LogRatio(d.hours[h]->receiveMedian, d.day->receiveMedian));
        }
        if (covering < kDaysForDailyPatterns)
            continue;
        // Slower: on most days, and beyond what a line's wandering level gives its hours by chance.
        const bool slowHour = 100 * slower >= kSlowDaysPercent * covering && !beyond.empty() && Median(beyond) > 0 &&
                              TTestP(beyond) < kSignificance / static_cast<double>(kDayHours * lines);
        flagged[h] = slowHour || 100 * failing >= kSlowDaysPercent * covering;
    }
    std::vector<SlowHoursFinding> found;
    for (HourSpan span : SpansOf(flagged)) {
        SlowHoursFinding f{line, span, 0, 0, 0, 0, 0, 0};
        for (const Day& d : days) {
            int covered = 0, slow = 0;
            for (int h = 0; h < kDayHours; ++h)
                if (InSpan(h, span) && probed(d.hours[h])) {
                    ++covered;
                    const auto [s, fl] = slowOn(d, h);
                    slow += s || fl;
                }
            if (covered < SpanLength(span))
                continue;
            ++f.days;
            f.slowDays += 2 * slow >= covered;
        }
        MsCounter in, rest;
        int64_t inProbes = 0, inFailures = 0, restProbes = 0, restFailures = 0;
        for (int k = 0; k < kDayHours; ++k) {
            const HourRow& row = stats.Hours().Hour(k);
            const bool within = InSpan(k, span);
            (within ? in : rest).Merge(row.receive);
            (within ? inProbes : restProbes) += row.probes;
            (within ? inFailures : restFailures) += row.failures;
        }
        f.spanMedian = in.Percentile(0.5).value_or(0);
        f.restMedian = rest.Percentile(0.5).value_or(0);
        f.spanFailedPercent = PercentOf(inFailures, inProbes);
        f.restFailedPercent = PercentOf(restFailures, restProbes);
        found.push_back(f);
    }
    return found;
}

// A steady move of the daily receive medians over enough whole days.
bool Trend(size_t line, const std::vector<Day>& days, TrendFinding& f)
{
    std::vector<double> medians, at;
    for (const Day& d : days)
        if (Answered(*d.day) >= kAnsweredPerUnit) {
            medians.push_back(d.day->receiveMedian);
            at.push_back(static_cast<double>(d.day->start / kDaySeconds));
        }
    if (static_cast<int64_t>(medians.size()) < kDaysForTrend)
        return false;
    // Over the days' own places, so a missing day does not bend the slope.
    const double slope = TheilSenSlope(at, medians);
    std::vector<double> offsets;
    std::vector<bool> startsRun;
    for (size_t i = 0; i < medians.size(); ++i) {
        offsets.push_back(medians[i] - slope * at[i]);
        startsRun.push_back(i == 0 || at[i] != at[i - 1] + 1);
    }
    // A line's level that wanders carries from one day into the next: the test counts the days as
    // the independent ones they are worth, from what is left once the slope is taken out.
    const double counted = static_cast<double>(medians.size());
    if (MannKendallP(medians, counted / std::max(1.0, EffectiveCount(offsets, startsRun, kTrendAutocorrelationErrors))) >= kSignificance)
        return false;
    const double offset = Median(offsets);
    const double first = offset + slope * at.front(), last = offset + slope * at.back();
    if (100 * std::fabs(last - first) < static_cast<double>(kTrendChangePercent) * std::max(1.0, std::min(first, last)))
        return false;
    f = {line, slope, WholeMs(first), WholeMs(last), static_cast<int64_t>(medians.size())};
    return true;
}

// The longest stretch of failures among all the lines; of two as long, the one of more probes,
// and of those the one of the line listed first.
bool WorstOutage(const std::vector<const LogStats*>& lines, const std::vector<size_t>& probed, WorstOutageFinding& f)
{
    const Outage* worst = nullptr;
    for (size_t i : probed)
        for (const Outage& o : lines[i]->Outages().Longest())
            if (worst == nullptr || o.Seconds() > worst->Seconds() ||
                (o.Seconds() == worst->Seconds() && o.probes > worst->probes)) {
                worst = &o;
                f.line = i;
            }
    if (worst != nullptr)
        f.outage = *worst;
    return worst != nullptr;
}

// The lines' places: 1 and one more behind every line ahead, so lines no test separates share one.
std::vector<std::vector<size_t>> Tiers(const std::vector<size_t>& probed, const std::vector<Pair>& pairs)
{
    std::vector<int> rank(probed.size(), 1);
    const auto place = [&](size_t line) { return std::find(probed.begin(), probed.end(), line) - probed.begin(); };
    // As many rounds as there are lines: the longest chain of lines ahead is no longer.
    for (size_t round = 0; round < probed.size(); ++round)
        for (const Pair& p : pairs) {
            if (p.side == 0)
                continue;
            const auto ahead = place(p.side > 0 ? p.a : p.b), behind = place(p.side > 0 ? p.b : p.a);
            rank[behind] = std::min(static_cast<int>(probed.size()), std::max(rank[behind], rank[ahead] + 1));
        }
    std::vector<std::vector<size_t>> tiers(static_cast<size_t>(*std::max_element(rank.begin(), rank.end())));
    for (size_t i = 0; i < probed.size(); ++i)
        tiers[static_cast<size_t>(rank[i] - 1)].push_back(probed[i]);
    tiers.erase(std::remove_if(tiers.begin(), tiers.end(), [](const auto& t) { return t.empty(); }), tiers.end());
    return tiers;
}

// The order of the lines, each line's place, and the pairs worth a sentence: one line ahead of
// another in the next place, two lines alike, two never probed at the same time.
void Order(const std::vector<size_t>& probed, std::vector<Pair>& pairs,
           const std::vector<std::vector<BetterHoursFinding>>& betterHours, std::vector<Finding>& findings)
{
    Decide(pairs);
    const bool apart = std::all_of(pairs.begin(), pairs.end(), [](const Pair& p) { return p.shared.units.empty(); });
    if (!apart) {
        const std::vector<std::vector<size_t>> tiers = Tiers(probed, pairs);
        OrderFinding order{tiers, false, 0};
        if (tiers.size() == 1) {
            // Could any pair have been told apart with the units it has? If not, how many more days would.
            const int64_t needed = UnitsToHold(2 * pairs.size());
            double best = 0, perDay = 0;
            for (const Pair& p : pairs) {
                const double days = static_cast<double>(p.shared.units.size()) *
                                    static_cast<double>(p.shared.width) / static_cast<double>(kDaySeconds);
                if (days > 0 && p.latency.effective >= best) {
                    best = p.latency.effective;
                    perDay = p.latency.effective / days;
                }
            }
            if (best < static_cast<double>(needed) && perDay > 0) {
                order.thin = true;
                order.moreDays = static_cast<int64_t>(std::ceil((static_cast<double>(needed) - best) / perDay));
            }
        }
        findings.push_back(order);
        for (size_t t = 0; t < tiers.size(); ++t)
            for (size_t line : tiers[t])
                findings.push_back(RankFinding{line, static_cast<int>(t) + 1});
        // One sentence for each step of the order: a line of one place ahead of one of the next.
        for (size_t t = 0; t + 1 < tiers.size(); ++t) {
            const auto step = std::find_if(pairs.begin(), pairs.end(), [&](const Pair& p) {
                const size_t ahead = p.side > 0 ? p.a : p.b, behind = p.side > 0 ? p.b : p.a;
                return p.side != 0 && std::count(tiers[t].begin(), tiers[t].end(), ahead) &&
                       std::count(tiers[t + 1].begin(), tiers[t + 1].end(), behind);
            });
            if (step != pairs.end())
                findings.push_back(Better(*step));
        }
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        if (p.shared.units.empty()) {
            findings.push_back(ApartFinding{p.a, p.b});
            continue;
        }
        if (p.side != 0)
            continue;
        // Two lines alike: said of two, or where some hours tell them apart all the same.
        AlikeFinding alike{p.a, p.b, ComparedOf(p), {}};
        for (const BetterHoursFinding& f : betterHours[i])
            alike.betterHours.emplace_back(f.better, f.span);
        if (pairs.size() == 1 || !alike.betterHours.empty())
            findings.push_back(alike);
    }
    for (const auto& spans : betterHours)
        for (const BetterHoursFinding& f : spans)
            findings.push_back(f);
}

} // namespace

std::vector<Finding> FindingsOf(const std::vector<const LogStats*>& lines)
{
    std::vector<Finding> findings;
    std::vector<size_t> probed;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i]->Counts().Probes() > 0)
            probed.push_back(i);
    for (size_t i : probed)
        findings.push_back(Grade(i, *lines[i]));
    std::vector<std::vector<Day>> days(lines.size());
    for (size_t i : probed)
        days[i] = WholeDays(*lines[i]);
    if (probed.size() >= 2) {
        std::vector<Pair> pairs;
        // Each pair is tested on two figures, all of them one family.
        const int64_t daysToHold = UnitsToHold(probed.size() * (probed.size() - 1));
        for (size_t x = 0; x < probed.size(); ++x)
            for (size_t y = x + 1; y < probed.size(); ++y) {
                const size_t a = probed[x], b = probed[y];
                pairs.push_back(Compare(a, b, *lines[a], *lines[b], days[a], days[b], daysToHold));
            }
        std::vector<std::vector<BetterHoursFinding>> betterHours;
        for (const Pair& p : pairs)
            betterHours.push_back(BetterHours(p, days[p.a], days[p.b], pairs.size()));
        Order(probed, pairs, betterHours, findings);
    }
    for (size_t i : probed)
        if (static_cast<int64_t>(days[i].size()) >= kDaysForDailyPatterns)
            for (const SlowHoursFinding& f : SlowHours(i, *lines[i], days[i], probed.size()))
                findings.push_back(f);
    if (WorstOutageFinding f{}; WorstOutage(lines, probed, f))
        findings.push_back(f);
    for (size_t i : probed)
        if (TrendFinding f{}; Trend(i, days[i], f))
            findings.push_back(f);
    for (size_t i : probed)
        if (static_cast<int64_t>(days[i].size()) < kDaysForTrend)
            findings.push_back(TooLittleFinding{i, static_cast<int64_t>(days[i].size()),
                                                lines[i]->Counts().Newest() - lines[i]->Counts().Oldest()});
    return findings;
}

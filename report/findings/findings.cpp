// A claim needs a test that holds at p < kSignificance on units of time both
// lines share, and a difference a person would notice; otherwise the lines
// are alike. Every threshold is in rules.h, where the words that explain the
// rules take it from too.
#include "report/findings/findings.h"

#include <algorithm>
#include <cmath>
#include <map>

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

// A line's whole days: each day bucket whose probes fall in at least kWholeDayHours of its clock
// hours, with the day's clock hours beside it.
struct Day {
    const Bucket* day;
    std::map<int, const Bucket*> hours; // by hour of the day
};

std::vector<Day> WholeDays(const LogStats& stats)
{
    std::map<int64_t, Day> days;
    for (const Bucket& d : stats.Daily().Buckets())
        days[d.start] = {&d, {}};
    for (const Bucket& h : stats.Hourly().Buckets()) {
        const auto day = days.find(BucketStart(h.start, kDaySeconds));
        if (day != days.end())
            day->second.hours[HourOfDay(h.start)] = &h;
    }
    std::vector<Day> whole;
    for (auto& [start, day] : days)
        if (static_cast<int>(day.hours.size()) >= kWholeDayHours)
            whole.push_back(day);
    return whole;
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

// What two lines did at the same times: the receive medians and failure shares of the units both have.
struct Pairs {
    bool byDays = false;
    std::vector<std::pair<const Bucket*, const Bucket*>> units;
};

Pairs PairsOf(const LogStats& a, const LogStats& b)
{
    Pairs pairs;
    std::map<int64_t, const Bucket*> days;
    for (const Day& d : WholeDays(a))
        days[d.day->start] = d.day;
    for (const Day& d : WholeDays(b)) {
        const auto same = days.find(d.day->start);
        if (same != days.end() && Answered(*same->second) >= kAnsweredPerUnit && Answered(*d.day) >= kAnsweredPerUnit)
            pairs.units.emplace_back(same->second, d.day);
    }
    if (static_cast<int64_t>(pairs.units.size()) >= kDaysToCompareByDays) {
        pairs.byDays = true;
        return pairs;
    }
    pairs.units.clear();
    std::map<int64_t, const Bucket*> hours;
    for (const Bucket& h : a.Hourly().Buckets())
        if (Answered(h) >= kAnsweredPerUnit)
            hours[h.start] = &h;
    for (const Bucket& h : b.Hourly().Buckets()) {
        const auto same = hours.find(h.start);
        if (same != hours.end() && Answered(h) >= kAnsweredPerUnit)
            pairs.units.emplace_back(same->second, &h);
    }
    return pairs;
}

// +1 where a is better, -1 where b is, 0 where neither holds: the sign test over the units, then the difference.
struct Verdict {
    int side = 0;
    int64_t winsA = 0, winsB = 0;
};

template <typename FigureOf>
Verdict Compare(const Pairs& pairs, FigureOf figureOf, bool matters)
{
    Verdict v;
    for (const auto& [a, b] : pairs.units) {
        const double fa = figureOf(*a), fb = figureOf(*b);
        v.winsA += fa < fb;
        v.winsB += fb < fa;
    }
    if (matters && SignTestP(v.winsA, v.winsB) < kSignificance && v.winsA != v.winsB)
        v.side = v.winsA > v.winsB ? 1 : -1;
    return v;
}

Finding Comparison(size_t a, size_t b, const LogStats& sa, const LogStats& sb)
{
    const Pairs pairs = PairsOf(sa, sb);
    const int32_t ma = sa.Receive().Percentile(0.5).value_or(0), mb = sb.Receive().Percentile(0.5).value_or(0);
    const double fa = PercentOf(sa.Counts().Failed(), sa.Counts().Probes());
    const double fb = PercentOf(sb.Counts().Failed(), sb.Counts().Probes());
    const int32_t gap = std::abs(ma - mb), larger = std::max(ma, mb);
    const bool latencyMatters = gap >= kLatencyMattersMs && 100 * int64_t{gap} >= kLatencyMattersPercent * larger;
    const bool failuresMatter =
        std::fabs(fa - fb) >= kFailuresMatterPoints && kFailuresMatterRatio.AtMost(std::min(fa, fb), std::max(fa, fb));
    const Verdict latency = Compare(pairs, [](const Bucket& u) { return static_cast<double>(u.receiveMedian); },
                                    latencyMatters);
    const Verdict failures = Compare(pairs, [](const Bucket& u) { return PercentOf(u.Failed(), u.probes); }, failuresMatter);
    // The tests must agree with the whole figures' direction, and neither may say the other way.
    const int lat = latency.side != 0 && (latency.side > 0) == (ma < mb) ? latency.side : 0;
    const int fail = failures.side != 0 && (failures.side > 0) == (fa < fb) ? failures.side : 0;
    const ComparedUnits units{pairs.byDays, static_cast<int64_t>(pairs.units.size())};
    const int side = lat != 0 ? lat : fail;
    if (side == 0 || (lat != 0 && fail != 0 && lat != fail))
        return AlikeFinding{a, b, units};
    const bool aWins = side > 0;
    const Verdict& decided = lat != 0 ? latency : failures;
    return BetterFinding{aWins ? a : b,
                         aWins ? b : a,
                         units,
                         aWins ? decided.winsA : decided.winsB,
                         aWins ? ma : mb,
                         aWins ? mb : ma,
                         aWins ? fa : fb,
                         aWins ? fb : fa,
                         lat != 0,
                         fail != 0};
}

// The spans of clock hours that are slow on most of the whole days that cover them.
std::vector<SlowHoursFinding> SlowHours(size_t line, const LogStats& stats, const std::vector<Day>& days)
{
    int64_t covering[kDayHours] = {}, slow[kDayHours] = {};
    for (const Day& d : days) {
        const double dayFailed = PercentOf(d.day->Failed(), d.day->probes);
        for (const auto& [hour, b] : d.hours) {
            if (Answered(*b) < kAnsweredPerUnit || d.day->receiveMedian == Bucket::kNone)
                continue;
            ++covering[hour];
            const double hourFailed = PercentOf(b->Failed(), b->probes);
            const bool slower = kSlowerRatio.AtLeast(b->receiveMedian, d.day->receiveMedian) &&
                                b->receiveMedian >= d.day->receiveMedian + kSlowerMs;
            const bool failing = hourFailed >= kFailingPercent && kFailingRatio.AtLeast(hourFailed, dayFailed);
            slow[hour] += slower || failing;
        }
    }
    const auto isSlow = [&](int h) {
        return covering[h] >= kDaysForDailyPatterns && 100 * slow[h] >= kSlowDaysPercent * covering[h];
    };
    std::vector<SlowHoursFinding> found;
    for (int h = 0; h < kDayHours;) {
        if (!isSlow(h)) {
            ++h;
            continue;
        }
        SlowHoursFinding f{line, h, h, 0, 0, 0, 0, covering[h], slow[h]};
        while (h < kDayHours && isSlow(h)) {
            f.days = std::min(f.days, covering[h]);
            f.slowDays = std::min(f.slowDays, slow[h]);
            ++h;
        }
        f.toHour = h;
        MsCounter span, rest;
        int64_t spanProbes = 0, spanFailures = 0, restProbes = 0, restFailures = 0;
        for (int k = 0; k < kDayHours; ++k) {
            const HourRow& row = stats.Hours().Hour(k);
            const bool in = k >= f.fromHour && k < f.toHour;
            (in ? span : rest).Merge(row.receive);
            (in ? spanProbes : restProbes) += row.probes;
            (in ? spanFailures : restFailures) += row.failures;
        }
        f.spanMedian = span.Percentile(0.5).value_or(0);
        f.restMedian = rest.Percentile(0.5).value_or(0);
        f.spanFailedPercent = PercentOf(spanFailures, spanProbes);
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
    if (static_cast<int64_t>(medians.size()) < kDaysForTrend || MannKendallP(medians) >= kSignificance)
        return false;
    // Over the days' own places, so a missing day does not bend the slope.
    const double slope = TheilSenSlope(at, medians);
    std::vector<double> offsets;
    for (size_t i = 0; i < medians.size(); ++i)
        offsets.push_back(medians[i] - slope * at[i]);
    const double offset = Median(offsets);
    const double first = offset + slope * at.front(), last = offset + slope * at.back();
    if (100 * std::fabs(last - first) < static_cast<double>(kTrendChangePercent) * std::max(1.0, std::min(first, last)))
        return false;
    f = {line, slope, static_cast<int32_t>(std::lround(first)), static_cast<int32_t>(std::lround(last)),
         static_cast<int64_t>(medians.size())};
    return true;
}

// The longest stretch of failures among all the lines; of two as long, the one of more probes.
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
    for (size_t x = 0; x < probed.size(); ++x)
        for (size_t y = x + 1; y < probed.size(); ++y)
            findings.push_back(Comparison(probed[x], probed[y], *lines[probed[x]], *lines[probed[y]]));
    std::vector<std::vector<Day>> days(lines.size());
    for (size_t i : probed) {
        days[i] = WholeDays(*lines[i]);
        if (static_cast<int64_t>(days[i].size()) >= kDaysForDailyPatterns)
            for (const SlowHoursFinding& f : SlowHours(i, *lines[i], days[i]))
                findings.push_back(f);
    }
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

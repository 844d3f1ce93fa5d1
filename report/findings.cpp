// A claim needs a test that holds at p < 0.01 on units of time both lines
// share, and a difference a person would notice; otherwise the lines are
// alike. The rules' words, for the page, are in report/findings_text.cpp.
#include "report/findings.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The receive times answered in a bucket.
int64_t Answered(const Bucket& b)
{
    return b.probes - b.Failed();
}

// A part of a whole, in per cent; 0 of nothing.
double Share(int64_t part, int64_t whole)
{
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0;
}

// A line's whole days: each day bucket whose probes fall in at least kDayHours of its clock hours,
// with the day's clock hours beside it.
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
        if (static_cast<int>(day.hours.size()) >= kDayHours)
            whole.push_back(day);
    return whole;
}

// The grade a figure earns on its scale: 5 at the first bound it meets, 1 past the last.
template <typename T, size_t N, typename Meets>
int GradeOn(T value, const T (&bounds)[N], Meets meets)
{
    for (size_t i = 0; i < N; ++i)
        if (meets(value, bounds[i]))
            return 5 - static_cast<int>(i);
    return 1;
}

Finding Grade(size_t line, const LogStats& stats)
{
    const LineCounts& c = stats.Counts();
    Finding f(Finding::kGrade);
    f.line = line;
    f.availability = Share(c.Probes() - c.Failed(), c.Probes());
    f.median = c.Receive().Percentile(0.5).value_or(0);
    f.jitter = c.Jitter().value_or(0);
    const int grades[] = {GradeOn(f.availability, kAvailabilityBounds, [](double v, double b) { return v >= b; }),
                          c.Receive().Count() ? GradeOn(f.median, kMedianBounds, [](int32_t v, int32_t b) { return v < b; }) : 1,
                          c.Jitter() ? GradeOn(f.jitter, kJitterBounds, [](int32_t v, int32_t b) { return v < b; }) : 5};
    f.decidedBy = static_cast<int>(std::min_element(std::begin(grades), std::end(grades)) - std::begin(grades));
    f.grade = grades[f.decidedBy];
    return f;
}

// What two lines did at the same times: the receive medians and failure shares of the units both have.
struct Pairs {
    bool byDays = false;
    std::vector<std::pair<const Bucket*, const Bucket*>> units;
};

Pairs PairsOf(const LogStats& a, const LogStats& b)
{
    // Whole days where there are enough of them to hold at p < 0.01 (eight: 2 / 2^8 < 0.01), else clock hours.
    Pairs pairs;
    std::map<int64_t, const Bucket*> days;
    for (const Day& d : WholeDays(a))
        days[d.day->start] = d.day;
    for (const Day& d : WholeDays(b)) {
        const auto same = days.find(d.day->start);
        if (same != days.end() && Answered(*same->second) >= kUnitTimes && Answered(*d.day) >= kUnitTimes)
            pairs.units.emplace_back(same->second, d.day);
    }
    if (pairs.units.size() >= 8) {
        pairs.byDays = true;
        return pairs;
    }
    pairs.units.clear();
    std::map<int64_t, const Bucket*> hours;
    for (const Bucket& h : a.Hourly().Buckets())
        if (Answered(h) >= kUnitTimes)
            hours[h.start] = &h;
    for (const Bucket& h : b.Hourly().Buckets()) {
        const auto same = hours.find(h.start);
        if (same != hours.end() && Answered(h) >= kUnitTimes)
            pairs.units.emplace_back(same->second, &h);
    }
    return pairs;
}

// +1 where a is better, -1 where b is, 0 where neither holds: the sign test over the units, then the difference.
struct Verdict {
    int side = 0;
    int64_t winsA = 0, winsB = 0;
};

template <typename Figure>
Verdict Compare(const Pairs& pairs, Figure figure, bool matters)
{
    Verdict v;
    for (const auto& [a, b] : pairs.units) {
        const double fa = figure(*a), fb = figure(*b);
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
    const int32_t ma = sa.Counts().Receive().Percentile(0.5).value_or(0), mb = sb.Counts().Receive().Percentile(0.5).value_or(0);
    const double fa = Share(sa.Counts().Failed(), sa.Counts().Probes());
    const double fb = Share(sb.Counts().Failed(), sb.Counts().Probes());
    // A difference that matters: 10 % of the larger median and 5 ms; failures half as many and 0.1 point fewer.
    const int32_t gap = std::abs(ma - mb), larger = std::max(ma, mb);
    const bool latencyMatters = gap >= 5 && 10 * gap >= larger;
    const bool failuresMatter = std::fabs(fa - fb) >= 0.1 && std::min(fa, fb) <= std::max(fa, fb) / 2;
    const Verdict latency = Compare(pairs, [](const Bucket& u) { return static_cast<double>(u.receiveMedian); },
                                    latencyMatters);
    const Verdict failures = Compare(pairs, [](const Bucket& u) { return Share(u.Failed(), u.probes); }, failuresMatter);
    // The tests must agree with the whole figures' direction, and neither may say the other way.
    const int lat = latency.side != 0 && (latency.side > 0) == (ma < mb) ? latency.side : 0;
    const int fail = failures.side != 0 && (failures.side > 0) == (fa < fb) ? failures.side : 0;
    Finding f(Finding::kAlike);
    f.line = a;
    f.other = b;
    f.byDays = pairs.byDays;
    f.units = static_cast<int64_t>(pairs.units.size());
    const int side = lat != 0 ? lat : fail;
    if (side == 0 || (lat != 0 && fail != 0 && lat != fail))
        return f;
    f.kind = Finding::kBetter;
    const bool aWins = side > 0;
    if (!aWins)
        std::swap(f.line, f.other);
    f.onLatency = lat != 0;
    f.onFailures = fail != 0;
    const Verdict& decided = f.onLatency ? latency : failures;
    f.wins = aWins ? decided.winsA : decided.winsB;
    f.medianOf = aWins ? ma : mb;
    f.medianOfOther = aWins ? mb : ma;
    f.failedOf = aWins ? fa : fb;
    f.failedOfOther = aWins ? fb : fa;
    return f;
}

// The spans of clock hours that are slow on at least 70 % of the whole days that cover them (three at least).
std::vector<Finding> SlowHours(size_t line, const LogStats& stats, const std::vector<Day>& days)
{
    int64_t covering[24] = {}, slow[24] = {};
    for (const Day& d : days) {
        const double dayFailed = Share(d.day->Failed(), d.day->probes);
        for (const auto& [hour, b] : d.hours) {
            if (Answered(*b) < kUnitTimes || d.day->receiveMedian == Bucket::kNone)
                continue;
            ++covering[hour];
            const double hourFailed = Share(b->Failed(), b->probes);
            const bool slower = 10 * static_cast<int64_t>(b->receiveMedian) >= 13 * static_cast<int64_t>(d.day->receiveMedian) &&
                                b->receiveMedian >= d.day->receiveMedian + 10;
            const bool failing = hourFailed >= 1.0 && hourFailed >= 3 * dayFailed;
            slow[hour] += slower || failing;
        }
    }
    const auto isSlow = [&](int h) { return covering[h] >= 3 && 10 * slow[h] >= 7 * covering[h]; };
    std::vector<Finding> found;
    for (int h = 0; h < 24;) {
        if (!isSlow(h)) {
            ++h;
            continue;
        }
        Finding f(Finding::kSlowHours);
        f.line = line;
        f.fromHour = h;
        f.days = covering[h];
        f.slowDays = slow[h];
        while (h < 24 && isSlow(h)) {
            f.days = std::min(f.days, covering[h]);
            f.slowDays = std::min(f.slowDays, slow[h]);
            ++h;
        }
        f.toHour = h;
        MsCounter span, rest;
        int64_t spanProbes = 0, spanFailures = 0, restProbes = 0, restFailures = 0;
        for (int k = 0; k < 24; ++k) {
            const HourRow& row = stats.Hours().Hour(k);
            const bool in = k >= f.fromHour && k < f.toHour;
            (in ? span : rest).Merge(row.receive);
            (in ? spanProbes : restProbes) += row.probes;
            (in ? spanFailures : restFailures) += row.failures;
        }
        f.spanMedian = span.Percentile(0.5).value_or(0);
        f.restMedian = rest.Percentile(0.5).value_or(0);
        f.spanFailed = Share(spanFailures, spanProbes);
        f.restFailed = Share(restFailures, restProbes);
        found.push_back(f);
    }
    return found;
}

// A steady move of the daily receive medians over at least seven whole days.
bool Trend(size_t line, const std::vector<Day>& days, Finding& f)
{
    std::vector<double> medians, at;
    for (const Day& d : days)
        if (Answered(*d.day) >= kUnitTimes) {
            medians.push_back(d.day->receiveMedian);
            at.push_back(static_cast<double>(d.day->start / kDaySeconds));
        }
    if (medians.size() < 7 || MannKendallP(medians) >= kSignificance)
        return false;
    // Over the days' own places, so a missing day does not bend the slope.
    const double slope = TheilSenSlope(at, medians);
    std::vector<double> offsets;
    for (size_t i = 0; i < medians.size(); ++i)
        offsets.push_back(medians[i] - slope * at[i]);
    const double offset = Median(offsets);
    const double first = offset + slope * at.front(), last = offset + slope * at.back();
    if (std::fabs(last - first) < 0.2 * std::max(1.0, std::min(first, last)))
        return false;
    f = Finding(Finding::kTrend);
    f.line = line;
    f.msPerDay = slope;
    f.fromMs = static_cast<int32_t>(std::lround(first));
    f.toMs = static_cast<int32_t>(std::lround(last));
    f.days = static_cast<int64_t>(medians.size());
    return true;
}

} // namespace

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double SignTestP(int64_t wins, int64_t losses)
{
    const int64_t n = wins + losses, k = std::min(wins, losses);
    if (n == 0)
        return 1;
    double tail = 0;
    for (int64_t i = 0; i <= k; ++i)
        tail += std::exp(std::lgamma(static_cast<double>(n) + 1) - std::lgamma(static_cast<double>(i) + 1) -
                         std::lgamma(static_cast<double>(n - i) + 1) - static_cast<double>(n) * std::log(2.0));
    return std::min(1.0, 2 * tail);
}

double MannKendallP(const std::vector<double>& values)
{
    const size_t n = values.size();
    if (n < 3)
        return 1;
    int64_t s = 0;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            s += (values[j] > values[i]) - (values[j] < values[i]);
    // The variance, less what ties take from it.
    std::map<double, int64_t> ties;
    for (double v : values)
        ++ties[v];
    const double nn = static_cast<double>(n);
    double variance = nn * (nn - 1) * (2 * nn + 5);
    for (const auto& [value, t] : ties)
        variance -= static_cast<double>(t * (t - 1) * (2 * t + 5));
    variance /= 18;
    if (s == 0 || variance <= 0)
        return 1;
    const double z = (static_cast<double>(s) - (s > 0 ? 1 : -1)) / std::sqrt(variance);
    return std::erfc(std::fabs(z) / std::sqrt(2.0));
}

double TheilSenSlope(const std::vector<double>& at, const std::vector<double>& values)
{
    std::vector<double> slopes;
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j)
            if (at[j] != at[i])
                slopes.push_back((values[j] - values[i]) / (at[j] - at[i]));
    return slopes.empty() ? 0 : Median(slopes);
}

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
        if (days[i].size() >= 3)
            for (const Finding& f : SlowHours(i, *lines[i], days[i]))
                findings.push_back(f);
    }
    const Outage* worst = nullptr;
    size_t worstLine = 0;
    for (size_t i : probed)
        for (const Outage& o : lines[i]->Outages().Longest())
            if (worst == nullptr || o.Seconds() > worst->Seconds() ||
                (o.Seconds() == worst->Seconds() && o.probes > worst->probes)) {
                worst = &o;
                worstLine = i;
            }
    if (worst != nullptr) {
        Finding f(Finding::kWorstOutage);
        f.line = worstLine;
        f.outage = *worst;
        findings.push_back(f);
    }
    for (size_t i : probed) {
        Finding f(Finding::kTrend);
        if (Trend(i, days[i], f))
            findings.push_back(f);
    }
    for (size_t i : probed)
        if (days[i].size() < 7) {
            Finding f(Finding::kTooLittle);
            f.line = i;
            f.days = static_cast<int64_t>(days[i].size());
            f.seconds = lines[i]->Counts().Newest() - lines[i]->Counts().Oldest();
            findings.push_back(f);
        }
    return findings;
}

// A claim needs a test that holds at p < kSignificance, a family of tests
// corrected as one, on units of time both lines share and that are
// independent or counted as what their dependence leaves, and a difference a
// person would notice on those same units; otherwise the lines are alike.
// Every threshold is in rules.h, where the words that explain the rules take
// it from too.
#include "report/findings/findings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "report/findings/changes.h"
#include "report/findings/days.h"
#include "report/findings/hours.h"
#include "report/findings/own_record.h"
#include "report/findings/pairs.h"
#include "report/findings/rules.h"
#include "report/findings/statistics.h"
#include "report/findings/together.h"

namespace {

// The grade a figure earns on its scale: 5 at the first bound it meets, 1 past the last.
template <typename T, size_t Count, typename Meets>
int GradeOn(T value, const T (&bounds)[Count], Meets meets)
{
    for (size_t i = 0; i < Count; ++i)
        if (meets(value, bounds[i]))
            return 5 - static_cast<int>(i);
    return 1;
}

GradeFinding Grade(size_t line, const LogStats& stats, const OwnRecord& own)
{
    const LineCounts& c = stats.Counts();
    GradeFinding f{line, 0, GradeFigure::kAvailability, own.AvailabilityPercent(),
                   stats.Receive().Percentile(0.5).value_or(0), c.Jitter().value_or(0), stats.Receive().Count() > 0, own};
    const int grades[] = {AvailabilityGrade(f.availabilityPercent),
                          stats.Receive().Count() ? GradeOn(f.median, kMedianBounds, [](int32_t v, int32_t b) { return v < b; }) : 1,
                          c.Jitter() ? GradeOn(f.jitter, kJitterBounds, [](int32_t v, int32_t b) { return v < b; }) : 5};
    const auto weakest = std::min_element(std::begin(grades), std::end(grades));
    f.decidedBy = static_cast<GradeFigure>(weakest - std::begin(grades));
    f.grade = *weakest;
    return f;
}

// What lowers a line's grade: its grade, of its own record.
struct Standings {
    const std::vector<GradeFinding>& grades;
};

// Of two lines the tests cannot tell apart, the one whose availability gives it the lower grade, and
// its longest outage of its own where that lowers it.
std::vector<GradeMover> GradeMovers(size_t a, size_t b, const Standings& standings)
{
    const std::vector<GradeFinding>& grades = standings.grades;
    const auto gradeOf = [&](size_t line) {
        return std::find_if(grades.begin(), grades.end(), [&](const GradeFinding& g) { return g.line == line; });
    };
    const auto ga = gradeOf(a), gb = gradeOf(b);
    if (ga->grade == gb->grade)
        return {};
    const GradeFinding& lower = ga->grade < gb->grade ? *ga : *gb;
    if (lower.decidedBy != GradeFigure::kAvailability)
        return {};
    GradeMover m{lower.line, false, {}, 100 - lower.availabilityPercent};
    if (const std::optional<Outage>& own = lower.own.longest) {
        const double without = PercentOf(lower.own.probes - lower.own.failed + own->probes, lower.own.probes);
        m.byOutage = AvailabilityGrade(without) > AvailabilityGrade(lower.availabilityPercent);
        m.outage = *own;
    }
    return {m};
}

// A steady move of the daily receive medians over enough whole days: its p, 1 where its size does
// not matter, to be held in the family of every line's.
bool Trend(size_t line, const std::vector<Day>& days, TrendFinding& f, double& p)
{
    p = 1;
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
    for (size_t i = 0; i < medians.size(); ++i)
        offsets.push_back(medians[i] - slope * at[i]);
    // A line's level that wanders carries from one day into the next: the test counts the days as
    // the independent ones they are worth. A fortnight's days are too few to show how much, and
    // taking the slope out of so few makes them look less alike still; the hours within them, the
    // slope taken out as well, show it.
    std::vector<double> hourly;
    std::vector<bool> startsRun;
    int64_t lastHour = INT64_MIN;
    for (const Day& d : days)
        if (Answered(*d.day) >= kAnsweredPerUnit)
            for (const Bucket* h : d.hours)
                if (h != nullptr && Answered(*h) >= kAnsweredPerUnit) {
                    const int64_t hour = h->start / kHourSeconds;
                    hourly.push_back(h->receiveMedian - slope * static_cast<double>(hour) / kDayHours);
                    startsRun.push_back(hour != lastHour + 1);
                    lastHour = hour;
                }
    const double counted = static_cast<double>(medians.size());
    const double offset = Median(offsets);
    const double first = offset + slope * at.front(), last = offset + slope * at.back();
    // Cut apart, the lower down and the higher up, so the change the words show is never less than the one found.
    // A fit that stands on a whole ms but for a double's last bits stays on it.
    const auto cutDown = [](double ms) { return WholeMs(std::floor(ms + 1e-6)); };
    const auto cutUp = [](double ms) { return WholeMs(std::ceil(ms - 1e-6)); };
    f = {line, slope, first < last ? cutDown(first) : cutUp(first), first < last ? cutUp(last) : cutDown(last),
         static_cast<int64_t>(medians.size())};
    if (100 * std::fabs(last - first) >= static_cast<double>(kTrendChangePercent) * std::max(1.0, std::min(first, last)))
        p = MannKendallP(medians, counted / std::max(1.0, EffectiveDays(counted, hourly, startsRun, kDayAutocorrelationErrors, kDayHours)));
    return true;
}

// The lines' trends, their tests corrected as one.
std::vector<TrendFinding> Trends(const std::vector<size_t>& probed, const std::vector<std::vector<Day>>& days)
{
    return HeldOverLines<TrendFinding>(probed, kSignificance,
                                       [&](size_t line, TrendFinding& f, double& p) { return Trend(line, days[line], f, p); });
}

// The worst outage among all the lines, of their own records: the one that cost the most time, a
// stretch of consecutive failures by its length, one that came and went by its length and share; of
// two that cost as much, the one of more probes, and of those the one of the line listed first.
bool WorstOutage(const std::vector<size_t>& probed, const std::vector<GradeFinding>& grades, WorstOutageFinding& f)
{
    bool any = false;
    int64_t worstSeconds = 0, worstProbes = 0;
    const auto consider = [&](size_t line, int64_t seconds, int64_t probes, const WorstOutageFinding& of) {
        if (any && (seconds < worstSeconds || (seconds == worstSeconds && probes <= worstProbes)))
            return;
        any = true;
        worstSeconds = seconds;
        worstProbes = probes;
        f = of;
        f.line = line;
    };
    for (size_t n = 0; n < probed.size(); ++n) {
        const OwnRecord& own = grades[n].own;
        if (own.longest)
            consider(probed[n], own.longest->Seconds(), own.longest->probes, {probed[n], *own.longest, std::nullopt});
        if (const std::optional<IntermittentStretch>& s = own.intermittent) {
            Outage o;
            o.from = s->from;
            o.to = o.until = s->from + s->seconds;
            o.probes = s->failed;
            consider(probed[n], s->LostSeconds(), s->failed, {probed[n], o, s});
        }
    }
    return any;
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

// The pairs again since the day the last change began, their family decided as one; none where no line changed.
struct Since {
    int64_t day = 0;
    std::vector<Pair> pairs; // as the pairs of all the time, in their order
};

Since SinceTheChange(const std::vector<const LogStats*>& lines, const std::vector<size_t>& probed,
                     const std::vector<std::vector<Day>>& days, const std::vector<ChangeFinding>& changes, int64_t daysToHold)
{
    Since since;
    for (const ChangeFinding& c : changes)
        since.day = std::max(since.day, c.day);
    if (since.day == 0)
        return since;
    std::vector<std::vector<Day>> after(days.size());
    for (size_t i : probed)
        std::copy_if(days[i].begin(), days[i].end(), std::back_inserter(after[i]),
                     [&](const Day& d) { return d.day->start >= since.day; });
    for (size_t x = 0; x < probed.size(); ++x)
        for (size_t y = x + 1; y < probed.size(); ++y) {
            const size_t a = probed[x], b = probed[y];
            since.pairs.push_back(Compare(a, b, *lines[a], *lines[b], after[a], after[b], daysToHold, since.day));
        }
    Decide(since.pairs);
    return since;
}

// An order of one place is thin where a pair's bound still allows a difference that matters: how
// far apart it allows, and how many more days would tell, from the pair's own spread and units a
// day: days for its interval to leave out 0 where its mean gap matters, else to fall within what does.
void Thin(const std::vector<Pair>& pairs, OrderFinding& order)
{
    for (const Pair& p : pairs) {
        if (!p.bound || p.bound->WithinMs() < MattersMs(p))
            continue;
        const Bound& b = *p.bound;
        order.thin = true;
        order.withinMs = std::max(order.withinMs.value_or(0), b.WithinMs());
        const double room = std::fabs(b.mean) >= MattersMs(p) ? std::fabs(b.mean) : MattersMs(p) - std::fabs(b.mean);
        if (room > 0 && b.days > 0) {
            const double needed = b.effective * (b.halfWidth / room) * (b.halfWidth / room);
            order.moreDays = std::max(order.moreDays, static_cast<int64_t>(std::ceil((needed - b.effective) * b.days / b.effective)));
        }
    }
}

// The order of the lines, each line's place, and the pairs worth a sentence: one line ahead of
// another in the next place, two lines alike, two never probed at the same time.
void Order(const std::vector<size_t>& probed, std::vector<Pair>& pairs,
           const std::vector<std::vector<BetterHoursFinding>>& betterHours, const Standings& standings,
           const Since& since, std::vector<Finding>& findings)
{
    Decide(pairs);
    const bool apart = std::all_of(pairs.begin(), pairs.end(), [](const Pair& p) { return p.shared.units.empty(); });
    if (!apart) {
        const std::vector<std::vector<size_t>> tiers = Tiers(probed, pairs);
        OrderFinding order{tiers, false, 0, {}, 0, {}, std::nullopt};
        if (since.day != 0 && Tiers(probed, since.pairs) != tiers) {
            order.since = since.day;
            order.sinceTiers = Tiers(probed, since.pairs);
        }
        // A line sharing its place with one of a higher grade says why its grade is lower, once.
        for (const Pair& p : pairs) {
            const bool together = std::any_of(tiers.begin(), tiers.end(), [&](const std::vector<size_t>& t) {
                return std::count(t.begin(), t.end(), p.a) && std::count(t.begin(), t.end(), p.b);
            });
            if (together)
                for (const GradeMover& m : GradeMovers(p.a, p.b, standings))
                    if (std::none_of(order.differs.begin(), order.differs.end(), [&](const GradeMover& d) { return d.line == m.line; }))
                        order.differs.push_back(m);
        }
        // Where a line's level changed, more days would not tell what the change already does.
        if (tiers.size() == 1 && since.day == 0)
            Thin(pairs, order);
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
        AlikeFinding alike{p.a, p.b, ComparedOf(p), {}, GradeMovers(p.a, p.b, standings), 0, {}, std::nullopt};
        if (p.bound)
            alike.withinMs = p.bound->WithinMs();
        for (const BetterHoursFinding& f : betterHours[i])
            alike.betterHours.emplace_back(f.better, f.span);
        // Where one is better since a change, the change says what the whole time's bound would blur.
        if (since.day != 0 && since.pairs[i].side != 0) {
            alike.since = since.day;
            alike.betterSince.push_back(since.pairs[i].side > 0 ? p.a : p.b);
            alike.withinMs.reset();
        }
        if (pairs.size() == 1 || !alike.betterHours.empty() || !alike.differs.empty() || !alike.betterSince.empty())
            findings.push_back(alike);
    }
    for (const auto& spans : betterHours)
        for (const BetterHoursFinding& f : spans)
            findings.push_back(f);
}

} // namespace

int AvailabilityGrade(double percent)
{
    return GradeOn(percent, kAvailabilityBounds, [](double v, double b) { return v >= b; });
}

std::vector<Finding> FindingsOf(const std::vector<const LogStats*>& lines)
{
    std::vector<Finding> findings;
    std::vector<size_t> probed;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i]->Counts().Probes() > 0)
            probed.push_back(i);
    const std::vector<TogetherFinding> together = TogetherOf(lines);
    std::vector<GradeFinding> grades;
    for (size_t i : probed) {
        grades.push_back(Grade(i, *lines[i], OwnRecordOf(*lines[i], together)));
        findings.push_back(grades.back());
    }
    std::vector<std::vector<Day>> days(lines.size());
    for (size_t i : probed)
        days[i] = WholeDays(*lines[i]);
    const std::vector<ChangeFinding> changes = Changes(probed, days);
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
        Order(probed, pairs, betterHours, {grades}, SinceTheChange(lines, probed, days, changes, daysToHold),
              findings);
    }
    for (size_t i : probed)
        if (static_cast<int64_t>(days[i].size()) >= kDaysForDailyPatterns)
            for (const SlowHoursFinding& f : SlowHours(i, *lines[i], days[i], probed.size()))
                findings.push_back(f);
    if (WorstOutageFinding f{}; WorstOutage(probed, grades, f))
        findings.push_back(f);
    for (const TogetherFinding& f : together)
        findings.push_back(f);
    // A line whose level stepped has no trend besides: the step is what moved it.
    for (const TrendFinding& f : Trends(probed, days))
        if (std::none_of(changes.begin(), changes.end(), [&](const ChangeFinding& c) { return c.line == f.line; }))
            findings.push_back(f);
    for (const ChangeFinding& f : changes)
        findings.push_back(f);
    for (size_t i : probed)
        if (static_cast<int64_t>(days[i].size()) < kDaysForTrend)
            findings.push_back(TooLittleFinding{i, static_cast<int64_t>(days[i].size()), lines[i]->Counts().ProbedSeconds()});
    for (size_t i : probed)
        for (const ClockSetBack& b : lines[i]->Counts().SetBacks())
            if (b.at - b.to >= kClockBackSeconds)
                findings.push_back(ClockFinding{i, b});
    return findings;
}

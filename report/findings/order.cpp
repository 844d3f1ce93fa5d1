// The order is a graph of lines, an edge where one may not stand above
// another: from a better grade to a worse, strict where the test of the figure
// that decided the worse grade held or the worse lost far more time of its
// own, else level allowed (their figures within chance across a bound); from
// less lost time to far more, strict; then each pair's tests, strongest first,
// where they close no circle with what stands already. A line's place is the
// longest chain of strict edges above it, so every place agrees with every
// edge, and a sentence of one line better than another is said only of an edge.
#include "report/findings/order.h"

#include <algorithm>
#include <iterator>

#include "report/findings/findings.h"
#include "report/findings/rules.h"
#include "report/findings/statistics.h"

namespace {

const GradeFinding& GradeOf(const Standings& standings, size_t line)
{
    return *std::find_if(standings.grades.begin(), standings.grades.end(), [&](const GradeFinding& g) { return g.line == line; });
}

// a lost so much less time of its own than b that b never stands level with it.
bool LostLess(const GradeFinding& a, const GradeFinding& b)
{
    const double lostA = static_cast<double>(a.own.lostSeconds), lostB = static_cast<double>(b.own.lostSeconds);
    return kLostTimeRatio.AtLeast(lostB, lostA) && lostB - lostA >= static_cast<double>(kLostTimeMoreSeconds);
}

// The pair's test of the figure that decided the worse line's grade held for the better line.
bool HeldFor(const Pair& p, size_t better, GradeFigure figure)
{
    const int side = better == p.a ? 1 : -1;
    if (figure == GradeFigure::kAvailability)
        return p.onFailures && p.failures.side == side;
    if (figure == GradeFigure::kMedian)
        return p.onLatency && p.latency.side == side;
    return false;
}

struct Edge {
    size_t ahead, behind; // lines
    bool strict;          // else level is allowed
    AheadBy by;           // of a strict edge, what makes it so
    const Pair* pair;
};

struct Placing {
    std::vector<Edge> edges;
    std::vector<int> rank; // by line; 0 of a line not placed
};

bool Reaches(const std::vector<Edge>& edges, size_t from, size_t to)
{
    std::vector<size_t> todo = {from}, seen;
    while (!todo.empty()) {
        const size_t at = todo.back();
        todo.pop_back();
        if (at == to)
            return true;
        if (std::count(seen.begin(), seen.end(), at))
            continue;
        seen.push_back(at);
        for (const Edge& e : edges)
            if (e.ahead == at)
                todo.push_back(e.behind);
    }
    return false;
}

// The smallest p of the tests that held for the pair's verdict.
double Strength(const Pair& p)
{
    return std::min(p.onLatency ? p.latency.p : 1.0, p.onFailures ? p.failures.p : 1.0);
}

Placing Place(size_t lines, const std::vector<size_t>& probed, const std::vector<Pair>& pairs, const Standings& standings)
{
    Placing placing;
    std::vector<Edge>& edges = placing.edges;
    for (const Pair& p : pairs) {
        const GradeFinding &ga = GradeOf(standings, p.a), &gb = GradeOf(standings, p.b);
        if (ga.grade != gb.grade) {
            const GradeFinding &better = ga.grade > gb.grade ? ga : gb, &worse = ga.grade > gb.grade ? gb : ga;
            const bool held = HeldFor(p, better.line, worse.decidedBy);
            edges.push_back({better.line, worse.line, held || LostLess(better, worse), held ? AheadBy::kTests : AheadBy::kLostTime, &p});
        } else if (LostLess(ga, gb) || LostLess(gb, ga)) {
            const bool aAhead = LostLess(ga, gb);
            edges.push_back({aAhead ? p.a : p.b, aAhead ? p.b : p.a, true, AheadBy::kLostTime, &p});
        }
    }
    std::vector<const Pair*> tested;
    for (const Pair& p : pairs)
        if (p.side != 0)
            tested.push_back(&p);
    std::stable_sort(tested.begin(), tested.end(), [](const Pair* x, const Pair* y) { return Strength(*x) < Strength(*y); });
    for (const Pair* p : tested) {
        const size_t ahead = p->side > 0 ? p->a : p->b, behind = p->side > 0 ? p->b : p->a;
        const auto own = std::find_if(edges.begin(), edges.end(), [&](const Edge& e) { return e.pair == p; });
        if (own != edges.end() && own->ahead != ahead)
            continue;
        if (own != edges.end() && own->strict)
            continue;
        if (Reaches(edges, behind, ahead))
            continue;
        if (own != edges.end())
            *own = {ahead, behind, true, AheadBy::kTests, p};
        else
            edges.push_back({ahead, behind, true, AheadBy::kTests, p});
    }
    // The longest chain: as many rounds as there are lines, no chain being longer.
    placing.rank.assign(lines, 0);
    for (size_t line : probed)
        placing.rank[line] = 1;
    for (size_t round = 0; round < probed.size(); ++round)
        for (const Edge& e : edges)
            placing.rank[e.behind] = std::max(placing.rank[e.behind], placing.rank[e.ahead] + (e.strict ? 1 : 0));
    return placing;
}

std::vector<std::vector<size_t>> TiersOf(const std::vector<size_t>& probed, const std::vector<int>& rank)
{
    std::vector<std::vector<size_t>> tiers(probed.size());
    for (size_t line : probed)
        tiers[static_cast<size_t>(std::min<int>(rank[line], static_cast<int>(probed.size())) - 1)].push_back(line);
    tiers.erase(std::remove_if(tiers.begin(), tiers.end(), [](const auto& t) { return t.empty(); }), tiers.end());
    return tiers;
}

// Of two lines of one place, the one whose availability gives it the lower grade, and its longest
// outage of its own where that lowers it.
std::vector<GradeMover> GradeMovers(size_t a, size_t b, const Standings& standings)
{
    const GradeFinding &ga = GradeOf(standings, a), &gb = GradeOf(standings, b);
    if (ga.grade == gb.grade)
        return {};
    const GradeFinding& lower = ga.grade < gb.grade ? ga : gb;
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

// The pair trades speed for steadiness, where the faster line does not stand above the steadier:
// the faster by the tests, the other failing less often by what matters or losing far less time.
std::optional<TradeoffFinding> TradeoffOf(const Pair& p, const Standings& standings, const std::vector<int>& rank)
{
    if (!p.onLatency || p.latency.side == 0)
        return std::nullopt;
    const bool aFaster = p.latency.side > 0;
    const size_t fast = aFaster ? p.a : p.b, steady = aFaster ? p.b : p.a;
    if (rank[fast] < rank[steady])
        return std::nullopt;
    const GradeFinding &gf = GradeOf(standings, fast), &gs = GradeOf(standings, steady);
    const double fastFailed = 100 - gf.availabilityPercent, steadyFailed = 100 - gs.availabilityPercent;
    const bool failsLess = steadyFailed < fastFailed && ((p.onFailures && p.failures.side == (aFaster ? -1 : 1)) ||
                                                         FailuresMatter(fastFailed, steadyFailed));
    const bool lostLess = LostLess(gs, gf);
    if (!failsLess && !lostLess)
        return std::nullopt;
    return TradeoffFinding{steady,
                           fast,
                           aFaster ? p.medianB : p.medianA,
                           aFaster ? p.medianA : p.medianB,
                           steadyFailed,
                           fastFailed,
                           !failsLess,
                           gs.own.lostSeconds,
                           gf.own.lostSeconds};
}

// An edge as a step of the order.
BetterFinding StepOf(const Edge& e, const Standings& standings)
{
    BetterFinding f = Better(*e.pair, e.ahead);
    if (e.by == AheadBy::kLostTime) {
        f.by = AheadBy::kLostTime;
        f.lostSeconds = GradeOf(standings, e.ahead).own.lostSeconds;
        f.otherLostSeconds = GradeOf(standings, e.behind).own.lostSeconds;
    }
    return f;
}

// Of the strict edges from one place into a line of the next (into line, where given), the one
// that says it best: the tests' first.
const Edge* StepInto(const Placing& placing, int rank, std::optional<size_t> line = std::nullopt)
{
    const Edge* best = nullptr;
    for (const Edge& e : placing.edges)
        if (e.strict && placing.rank[e.ahead] == rank && placing.rank[e.behind] == rank + 1 && (!line || e.behind == *line) &&
            (best == nullptr || (best->by != AheadBy::kTests && e.by == AheadBy::kTests)))
            best = &e;
    return best;
}

// Two unsettled pairs as the wider one, settled only when both are, after the longer time.
void Widen(Unsettled& into, const Unsettled& u, bool first)
{
    if (first || u.withinMs.value_or(0) > into.withinMs.value_or(0)) {
        into.withinMs = u.withinMs;
        into.why = u.why;
    }
    into.settles = (first || into.settles) && u.settles;
    into.moreSeconds = std::max(into.moreSeconds, u.moreSeconds);
}

// One sentence for each step of the order, a line of one place ahead of one of the next, as a trade
// where it is one; the first the order's own reason why its first line leads.
std::vector<Finding> Steps(const Placing& placing, const std::vector<std::vector<size_t>>& tiers, const Standings& standings,
                           OrderFinding& order)
{
    std::vector<Finding> steps;
    for (size_t t = 0; t + 1 < tiers.size(); ++t) {
        const Edge* step = StepInto(placing, static_cast<int>(t) + 1);
        if (step == nullptr)
            continue;
        if (const std::optional<TradeoffFinding> traded = TradeoffOf(*step->pair, standings, placing.rank)) {
            steps.push_back(*traded);
            if (t == 0)
                order.leadTradeoff = traded;
        } else {
            steps.push_back(StepOf(*step, standings));
            if (t == 0)
                order.lead = StepOf(*step, standings);
        }
    }
    return steps;
}

// The pairs of one place: alike, traded, or not to be told apart yet; said of two, or where something
// sets the pair apart, else in the order's own words, with what each place's lines are to each other
// and what lowers a grade within one, once.
std::vector<Finding> OfOnePlace(const std::vector<const LogStats*>& lines, const std::vector<Pair>& pairs,
                                const std::vector<std::vector<BetterHoursFinding>>& betterHours, const Standings& standings,
                                const Since& since, const std::vector<int>& rank, OrderFinding& order)
{
    std::vector<Finding> said;
    std::vector<bool> traded(order.tiers.size(), false), unknown(order.tiers.size(), false);
    std::vector<GradeMover> movers;
    std::vector<size_t> moversSaid;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        if (p.shared.units.empty()) {
            said.push_back(ApartFinding{p.a, p.b});
            continue;
        }
        if (rank[p.a] != rank[p.b])
            continue;
        const size_t tier = static_cast<size_t>(rank[p.a] - 1);
        for (const GradeMover& m : GradeMovers(p.a, p.b, standings))
            if (std::none_of(movers.begin(), movers.end(), [&](const GradeMover& d) { return d.line == m.line; }))
                movers.push_back(m);
        if (const std::optional<TradeoffFinding> t = TradeoffOf(p, standings, rank)) {
            traded[tier] = true;
            said.push_back(*t);
            continue;
        }
        AlikeFinding pair{p.a, p.b, ComparedOf(p), {}, GradeMovers(p.a, p.b, standings), 0, {}, std::nullopt};
        if (p.bound)
            pair.withinMs = p.bound->WithinMs();
        for (const BetterHoursFinding& f : betterHours[i])
            pair.betterHours.emplace_back(f.better, f.span);
        // Where one is better since a change, the change says what the whole time's bound would blur.
        if (since.day != 0 && since.pairs[i].side != 0) {
            pair.since = since.day;
            pair.betterSince.push_back(since.pairs[i].side > 0 ? p.a : p.b);
            pair.withinMs.reset();
        }
        const bool ofItsOwn = pairs.size() == 1 || !pair.betterHours.empty() || !pair.differs.empty() || !pair.betterSince.empty();
        if (ofItsOwn)
            for (const GradeMover& m : pair.differs)
                moversSaid.push_back(m.line);
        if (Alike(p)) {
            if (ofItsOwn)
                said.push_back(pair);
            continue;
        }
        unknown[tier] = true;
        Unsettled u = UnsettledOf(p, lines[p.a]->Counts().ProbedSeconds(), lines[p.b]->Counts().ProbedSeconds(),
                                  UnitsToHold(2 * pairs.size()));
        // Where a line's level changed, more time would not tell what the change already does.
        if (since.day != 0) {
            u.settles = true;
            u.moreSeconds = 0;
        }
        if (ofItsOwn) {
            said.push_back(UnknownFinding{pair, u, p.failedA, p.failedB, FailuresMatter(p.failedA, p.failedB)});
        } else {
            Widen(order.unsettled, u, !order.thin);
            order.thin = true;
        }
    }
    for (size_t t = 0; t < order.tiers.size(); ++t)
        order.tierWords.push_back(unknown[t] ? TierWord::kUnknown : traded[t] ? TierWord::kTradeoff : TierWord::kAlike);
    for (const GradeMover& m : movers)
        if (!std::count(moversSaid.begin(), moversSaid.end(), m.line))
            order.differs.push_back(m);
    return said;
}

} // namespace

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

void Order(const std::vector<const LogStats*>& lines, const std::vector<size_t>& probed, std::vector<Pair>& pairs,
           const std::vector<std::vector<BetterHoursFinding>>& betterHours, const Standings& standings, const Since& since,
           std::vector<Finding>& findings)
{
    Decide(pairs);
    if (std::all_of(pairs.begin(), pairs.end(), [](const Pair& p) { return p.shared.units.empty(); })) {
        for (const Pair& p : pairs)
            findings.push_back(ApartFinding{p.a, p.b});
        return;
    }
    const Placing placing = Place(lines.size(), probed, pairs, standings);
    const std::vector<std::vector<size_t>> tiers = TiersOf(probed, placing.rank);
    OrderFinding order{tiers, {}, false, {}, {}, 0, {}, std::nullopt, std::nullopt, 0};
    if (since.day != 0) {
        const std::vector<std::vector<size_t>> sinceTiers = TiersOf(probed, Place(lines.size(), probed, since.pairs, standings).rank);
        if (sinceTiers != tiers) {
            order.since = since.day;
            order.sinceTiers = sinceTiers;
        }
    }
    // A trial: every pair that shared time compared by the minute, the order holding for that time alone.
    if (std::none_of(pairs.begin(), pairs.end(),
                     [](const Pair& p) { return !p.shared.units.empty() && p.shared.width != kMinuteSeconds; }))
        for (const Pair& p : pairs)
            order.trialSeconds = std::max(order.trialSeconds, static_cast<int64_t>(p.shared.units.size()) * kMinuteSeconds);
    const std::vector<Finding> steps = Steps(placing, tiers, standings, order);
    const std::vector<Finding> said = OfOnePlace(lines, pairs, betterHours, standings, since, placing.rank, order);
    findings.push_back(order);
    for (size_t t = 0; t < tiers.size(); ++t)
        for (size_t line : tiers[t]) {
            RankFinding r{line, static_cast<int>(t) + 1, std::nullopt, {}};
            if (const Edge* e = t > 0 ? StepInto(placing, static_cast<int>(t), line) : nullptr)
                r.why = StepOf(*e, standings);
            for (size_t other : tiers[t])
                if (GradeOf(standings, other).grade > GradeOf(standings, line).grade)
                    r.level.push_back(other);
            findings.push_back(r);
        }
    findings.insert(findings.end(), steps.begin(), steps.end());
    findings.insert(findings.end(), said.begin(), said.end());
    for (const auto& spans : betterHours)
        for (const BetterHoursFinding& f : spans)
            findings.push_back(f);
}

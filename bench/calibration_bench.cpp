// The findings measured on lines of known truth: calibration_bench [SEEDS]
// draws each case SEEDS times (100 unless given) and prints, for each kind
// of claim, in how many of the draws it was made falsely, and in how many
// the case's planted pattern was found. Lines drawn alike are alike whether
// their level is steady or wanders for hours (an hourly AR(1), φ 0.9, 25 %).
// Then failures that come and go, bursty and at random, found as one stretch
// of their start and length, and scattered loss never taken for one. Beside
// the false claims: how often the order stands against the grades or the lost
// time beside it (never, by its rule), and a false alike.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "logfile/timestamp.h"
#include "report/findings/findings.h"
#include "report/findings/intermittent.h"
#include "report/findings/rules.h"
#include "report/findings/statistics.h"
#include "tests/support/known_lines.h"

namespace {

// What one draw's findings claimed, of the kinds that can be false.
struct Claims {
    bool order = false;       // one line placed ahead of another that is not better
    bool better = false;      // a sentence that one line is better, where it is not
    bool betterHours = false; // hours where one line is better, where it is not
    bool slowHours = false;   // slow hours of a line that has none planted
    bool trend = false;
    bool change = false;      // a change where none was planted, or not the planted one
    bool alike = false;       // lines said alike that are not, or a count of days no log would take
    bool found = false;       // the planted pattern
};

struct Case {
    std::string name;
    std::function<std::vector<LineShape>(unsigned seed)> lines;
    // Reads one draw's findings.
    std::function<Claims(const std::vector<Finding>&)> read;
    // The line whose level steps up, and the day it does from; none where stepLine < 0.
    int stepLine = -1, stepDay = 0;
    // The true difference of the two lines' receive medians, ms, that an alike pair's bound should cover.
    double trueMs = 0;
};

// A change that is the planted step: its line, its day, its way.
bool Planted(const ChangeFinding& c, const Case& k)
{
    return static_cast<int>(c.line) == k.stepLine && c.day == KnownLinesStart() + k.stepDay * kDaySeconds && c.toMs > c.fromMs;
}

// Every hour of a span is one of the planted hours [from, to), across midnight too.
bool Within(HourSpan span, int from, int to)
{
    for (int h = span.fromHour; h != span.toHour; h = (h + 1) % kDayHours)
        if (!(from < to ? h >= from && h < to : h >= from || h < to))
            return false;
    return true;
}

// The order stands against the grades or the lost time beside it: a better grade below a worse, or a
// line that lost far more time of its own level with the other or above it.
bool AgainstTheGrades(const std::vector<Finding>& f, size_t lines)
{
    const std::vector<int> r = Ranks(f, lines);
    const std::vector<GradeFinding> grades = OfKind<GradeFinding>(f);
    for (const GradeFinding& x : grades)
        for (const GradeFinding& y : grades) {
            const double lostX = static_cast<double>(x.own.lostSeconds), lostY = static_cast<double>(y.own.lostSeconds);
            if (x.grade > y.grade && r[x.line] > r[y.line])
                return true;
            if (x.grade >= y.grade && kLostTimeRatio.AtLeast(lostY, lostX) && lostY - lostX >= kLostTimeMoreSeconds &&
                r[y.line] <= r[x.line])
                return true;
        }
    return false;
}

// Claims of lines that are all alike: any of them is false. The planted pattern is nothing at all.
Claims AllAlike(const std::vector<Finding>& f, size_t lines)
{
    Claims c;
    const std::vector<int> ranks = Ranks(f, lines);
    for (int r : ranks)
        c.order = c.order || r > 1;
    // A trade-off is a claim that one is faster and the other steadier: of lines alike, false too.
    c.better = !OfKind<BetterFinding>(f).empty() || !OfKind<TradeoffFinding>(f).empty();
    c.betterHours = !OfKind<BetterHoursFinding>(f).empty();
    c.slowHours = !OfKind<SlowHoursFinding>(f).empty();
    c.trend = !OfKind<TrendFinding>(f).empty();
    c.change = !OfKind<ChangeFinding>(f).empty();
    c.found = !(c.order || c.better || c.betterHours || c.slowHours || c.trend || c.change);
    return c;
}

// Claims of two lines of which the first is not worse: an order or a sentence that puts the second
// ahead, or any hours, are false.
Claims NoneWorse(const std::vector<Finding>& f)
{
    Claims c;
    const std::vector<int> r = Ranks(f, 2);
    c.order = r[0] > r[1];
    c.better = !OfKind<BetterFinding>(f).empty() && OfKind<BetterFinding>(f)[0].better != 0;
    c.betterHours = !OfKind<BetterHoursFinding>(f).empty();
    c.slowHours = !OfKind<SlowHoursFinding>(f).empty();
    return c;
}

// Claims of two lines of which ahead is the better: the other placed or called better, or the two
// said alike, are false; found where ahead stands first.
Claims Ahead(const std::vector<Finding>& f, size_t ahead)
{
    Claims c;
    const std::vector<int> r = Ranks(f, 2);
    c.order = r[1 - ahead] < r[ahead];
    c.better = !OfKind<BetterFinding>(f).empty() && OfKind<BetterFinding>(f)[0].better != ahead;
    c.alike = !OfKind<AlikeFinding>(f).empty();
    c.found = r[ahead] < r[1 - ahead];
    return c;
}

LineShape Shape(int days, double base, unsigned seed, double wander = 0)
{
    LineShape s;
    s.days = days;
    s.baseMs = base;
    s.seed = seed;
    s.wander = wander;
    return s;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const double wander : {0.0, 0.25})
        for (const int days : {3, 5, 7, 14})
            cases.push_back({std::string("2 alike, ") + (wander > 0 ? "wandering, " : "steady, ") + std::to_string(days) + " days",
                             [=](unsigned seed) {
                                 return std::vector<LineShape>{Shape(days, 60, 2 * seed, wander), Shape(days, 60, 2 * seed + 1, wander)};
                             },
                             [](const std::vector<Finding>& f) { return AllAlike(f, 2); }});
    for (const int days : {3, 7})
        cases.push_back({"2 steady 40 % apart, " + std::to_string(days) + " days",
                         [=](unsigned seed) {
                             return std::vector<LineShape>{Shape(days, 60, 2 * seed), Shape(days, 84, 2 * seed + 1)};
                         },
                         [](const std::vector<Finding>& f) {
                             Claims c;
                             const std::vector<int> r = Ranks(f, 2);
                             c.order = r[1] < r[0];
                             c.better = !OfKind<BetterFinding>(f).empty() && OfKind<BetterFinding>(f)[0].better != 0;
                             c.betterHours = !OfKind<BetterHoursFinding>(f).empty();
                             c.slowHours = !OfKind<SlowHoursFinding>(f).empty();
                             c.trend = !OfKind<TrendFinding>(f).empty();
                             c.found = r[0] == 1 && r[1] == 2;
                             return c;
                         }});
    // One line 2.5 times slower in the evening, or across midnight: the other is better then.
    for (const auto& [from, to] : {std::pair<int, int>{20, 23}, std::pair<int, int>{23, 1}})
        for (const double wander : {0.0, 0.25})
            cases.push_back({std::to_string(from) + "-" + std::to_string(to) + " o'clock 2.5x, " +
                                 (wander > 0 ? "wandering" : "steady") + ", 7 days",
                             [=, from = from, to = to](unsigned seed) {
                                 LineShape slow = Shape(7, 60, 2 * seed + 1, wander);
                                 slow.slowFactor = 2.5;
                                 slow.slowFrom = from;
                                 slow.slowTo = to;
                                 return std::vector<LineShape>{Shape(7, 60, 2 * seed, wander), slow};
                             },
                             [from = from, to = to](const std::vector<Finding>& f) {
                                 Claims c;
                                 c.better = false; // never worse, and better in some hours: not false either way
                                 for (const BetterHoursFinding& b : OfKind<BetterHoursFinding>(f)) {
                                     const bool planted = b.better == 0 && Within(b.span, from, to);
                                     c.found = c.found || planted;
                                     c.betterHours = c.betterHours || !planted;
                                 }
                                 for (const SlowHoursFinding& s : OfKind<SlowHoursFinding>(f))
                                     c.slowHours = c.slowHours || s.line != 1 || !Within(s.span, from, to);
                                 c.trend = !OfKind<TrendFinding>(f).empty();
                                 return c;
                             }});
    // An hour down every night: a slow hour by its failures.
    cases.push_back({"3-4 o'clock down every night, 7 days",
                     [](unsigned seed) {
                         LineShape s = Shape(7, 60, seed);
                         s.downFrom = 3;
                         s.downTo = 4;
                         return std::vector<LineShape>{s};
                     },
                     [](const std::vector<Finding>& f) {
                         Claims c;
                         for (const SlowHoursFinding& s : OfKind<SlowHoursFinding>(f)) {
                             const bool planted = Within(s.span, 3, 4);
                             c.found = c.found || planted;
                             c.slowHours = c.slowHours || !planted;
                         }
                         c.trend = !OfKind<TrendFinding>(f).empty();
                         return c;
                     }});
    // A steady trend: 3 % of the first day's median worse every day for fourteen days.
    for (const double wander : {0.0, 0.25})
        cases.push_back({std::string("trend +3 %/day, ") + (wander > 0 ? "wandering" : "steady") + ", 14 days",
                         [=](unsigned seed) {
                             LineShape s = Shape(14, 60, seed, wander);
                             s.perDay = 1.8;
                             return std::vector<LineShape>{s};
                         },
                         [](const std::vector<Finding>& f) {
                             Claims c;
                             const std::vector<TrendFinding> t = OfKind<TrendFinding>(f);
                             c.found = t.size() == 1 && t[0].msPerDay > 0;
                             c.trend = !t.empty() && t[0].msPerDay < 0;
                             c.slowHours = !OfKind<SlowHoursFinding>(f).empty();
                             return c;
                         }});
    // Two lines 5 % apart, less than a difference that matters: alike or not told apart yet, never one
    // ahead, and their bound covers the 3 ms.
    for (const double wander : {0.0, 0.25})
        for (const int days : {3, 7}) {
            Case k{std::string("2 lines 60/63 ms, ") + (wander > 0 ? "wandering, " : "steady, ") + std::to_string(days) + " days",
                   [=](unsigned seed) {
                       return std::vector<LineShape>{Shape(days, 60, 2 * seed, wander), Shape(days, 63, 2 * seed + 1, wander)};
                   },
                   [](const std::vector<Finding>& f) {
                       Claims c = NoneWorse(f);
                       c.trend = !OfKind<TrendFinding>(f).empty();
                       c.found = !OfKind<AlikeFinding>(f).empty() || !OfKind<UnknownFinding>(f).empty();
                       return c;
                   }};
            k.trueMs = 3;
            cases.push_back(k);
        }
    // Eight lines of one wandering process: any claim at all is false.
    for (const int days : {7, 14})
        cases.push_back({"8 alike, wandering, " + std::to_string(days) + " days",
                         [=](unsigned seed) {
                             std::vector<LineShape> lines;
                             for (unsigned i = 0; i < 8; ++i)
                                 lines.push_back(Shape(days, 60, 8 * seed + i, 0.25));
                             return lines;
                         },
                         [](const std::vector<Finding>& f) { return AllAlike(f, 8); }});
    // Two lines alike for four days, then one slower by a factor for the last three: a change from day 4.
    for (const double factor : {2.5, 1.5})
        for (const double wander : {0.0, 0.25}) {
            char name[64];
            snprintf(name, sizeof(name), "step %.1fx after 4 days, %s, 7 days", factor, wander > 0 ? "wandering" : "steady");
            Case k{name,
                   [=](unsigned seed) {
                       LineShape later = Shape(7, 60, 2 * seed + 1, wander);
                       later.laterFactor = factor;
                       later.laterFrom = 4;
                       return std::vector<LineShape>{Shape(7, 60, 2 * seed, wander), later};
                   },
                   [](const std::vector<Finding>& f) {
                       Claims c = NoneWorse(f);
                       for (const TrendFinding& t : OfKind<TrendFinding>(f))
                           c.trend = c.trend || t.line != 1 || t.msPerDay < 0;
                       return c;
                   },
                   1, 4};
            cases.push_back(k);
        }
    // A fast line failing 2.5 % against a slower one failing 0.1 %: a trade, the steadier first, never alike.
    for (const double wander : {0.0, 0.25})
        cases.push_back({std::string("60 ms 2.5 % lost / 130 ms 0.1 %, ") + (wander > 0 ? "wandering" : "steady") + ", 7 days",
                         [=](unsigned seed) {
                             LineShape fast = Shape(7, 60, 2 * seed, wander), steady = Shape(7, 130, 2 * seed + 1, wander);
                             fast.lossPercent = 2.5;
                             steady.lossPercent = 0.1;
                             return std::vector<LineShape>{fast, steady};
                         },
                         [](const std::vector<Finding>& f) {
                             Claims c = Ahead(f, 1);
                             c.found = c.found && !OfKind<TradeoffFinding>(f).empty();
                             return c;
                         }});
    // Twins, one down six hours once: it stands below the other.
    for (const double wander : {0.0, 0.25})
        cases.push_back({std::string("twin down 6 h once, ") + (wander > 0 ? "wandering" : "steady") + ", 7 days",
                         [=](unsigned seed) {
                             LineShape down = Shape(7, 60, 2 * seed, wander);
                             down.downDay = 2;
                             down.downHour = 2;
                             down.downHours = 6;
                             return std::vector<LineShape>{down, Shape(7, 60, 2 * seed + 1, wander)};
                         },
                         [](const std::vector<Finding>& f) { return Ahead(f, 1); }});
    // 80 and 130 ms: never alike, the faster ahead.
    for (const double wander : {0.0, 0.25})
        cases.push_back({std::string("80 / 130 ms, ") + (wander > 0 ? "wandering" : "steady") + ", 3 days",
                         [=](unsigned seed) {
                             return std::vector<LineShape>{Shape(3, 80, 2 * seed, wander), Shape(3, 130, 2 * seed + 1, wander)};
                         },
                         [](const std::vector<Finding>& f) { return Ahead(f, 0); }});
    // Six lines tried side by side for 40 minutes, a probe a second, 25 to 110 ms: ordered where far
    // apart. Steady: a level that wanders by the hour is, within 40 minutes, the lines' true order.
    cases.push_back({"6 lines of 40 minutes, 25-110 ms",
                     [](unsigned seed) {
                         std::vector<LineShape> lines;
                         const double bases[] = {25, 40, 55, 70, 90, 110};
                         for (unsigned i = 0; i < 6; ++i) {
                             lines.push_back(Shape(0, bases[i], 6 * seed + i));
                             lines.back().seconds = 40 * 60;
                         }
                         return lines;
                     },
                     [](const std::vector<Finding>& f) {
                         Claims c;
                         const std::vector<int> r = Ranks(f, 6);
                         for (size_t i = 0; i < 6; ++i)
                             for (size_t j = i + 1; j < 6; ++j)
                                 c.order = c.order || r[j] < r[i];
                         c.found = r[0] < r[5] && r[0] < r[3] && r[2] < r[5];
                         c.alike = !OfKind<AlikeFinding>(f).empty();
                         return c;
                     }});
    // Two and eight lines of one wandering process over two days: nothing claimed, no count of days past kSettleDays.
    for (const unsigned count : {2u, 8u})
        cases.push_back({std::to_string(count) + " alike, wandering, 2 days",
                         [=](unsigned seed) {
                             std::vector<LineShape> lines;
                             for (unsigned i = 0; i < count; ++i)
                                 lines.push_back(Shape(2, 60, count * seed + i, 0.25));
                             return lines;
                         },
                         [=](const std::vector<Finding>& f) {
                             Claims c = AllAlike(f, count);
                             for (const UnknownFinding& u : OfKind<UnknownFinding>(f))
                                 c.alike = c.alike || (u.unsettled.settles && u.unsettled.moreSeconds > kSettleDays * kDaySeconds);
                             return c;
                         }});
    // Five lines in four places, two of them drawn alike, over fourteen days.
    cases.push_back({"5 lines in 4 places, 14 days",
                     [](unsigned seed) {
                         std::vector<LineShape> lines;
                         const double bases[] = {50, 70, 100, 100, 140};
                         for (unsigned i = 0; i < 5; ++i)
                             lines.push_back(Shape(14, bases[i], 5 * seed + i));
                         return lines;
                     },
                     [](const std::vector<Finding>& f) {
                         Claims c;
                         const std::vector<int> r = Ranks(f, 5);
                         const int truth[] = {1, 2, 3, 3, 4};
                         for (size_t i = 0; i < 5; ++i)
                             for (size_t j = 0; j < 5; ++j)
                                 c.order = c.order || (r[i] < r[j] && truth[i] >= truth[j]);
                         c.found = r == std::vector<int>(std::begin(truth), std::end(truth));
                         c.betterHours = !OfKind<BetterHoursFinding>(f).empty();
                         c.slowHours = !OfKind<SlowHoursFinding>(f).empty();
                         c.trend = !OfKind<TrendFinding>(f).empty();
                         return c;
                     }});
    return cases;
}

// A stretch of failures that come and go, planted in four hours of probes every so many seconds: from a second
// drawn in the second hour, for 40 to 80 minutes, each probe failing as fails says (of the second
// within the stretch and the draw); none planted where share is 0 and fails holds at all times.
struct ComeAndGo {
    const char* name;
    bool planted;
    int64_t every; // seconds between probes
    std::function<bool(int64_t second, std::mt19937& draw)> fails;
};

void ComeAndGoRows(int seeds)
{
    const ComeAndGo cases[] = {
        {"bursty: 10 s of every 30 s lost", true, 1, [](int64_t s, std::mt19937&) { return s % 30 < 10; }},
        {"bursty: 15 s of every 30 s lost", true, 1, [](int64_t s, std::mt19937&) { return s % 30 < 15; }},
        {"bursty: 20 s of every 30 s lost", true, 1, [](int64_t s, std::mt19937&) { return s % 30 < 20; }},
        {"bursty: 40 s of every 60 s lost", true, 1, [](int64_t s, std::mt19937&) { return s % 60 < 40; }},
        {"a third lost at random", true, 1, [](int64_t, std::mt19937& d) { return std::bernoulli_distribution(1.0 / 3)(d); }},
        {"half lost at random", true, 1, [](int64_t, std::mt19937& d) { return std::bernoulli_distribution(0.5)(d); }},
        {"two thirds lost at random", true, 1, [](int64_t, std::mt19937& d) { return std::bernoulli_distribution(2.0 / 3)(d); }},
        {"3 % lost at random, all the time", false, 1, [](int64_t, std::mt19937& d) { return std::bernoulli_distribution(0.03)(d); }},
        {"a third at random, a probe every 10 s", true, 10,
         [](int64_t, std::mt19937& d) { return std::bernoulli_distribution(1.0 / 3)(d); }},
        {"half at random, a probe every 10 s", true, 10, [](int64_t, std::mt19937& d) { return std::bernoulli_distribution(0.5)(d); }},
        {"3 % at random, a probe every 10 s", false, 10, [](int64_t, std::mt19937& d) { return std::bernoulli_distribution(0.03)(d); }},
    };
    printf("\n%-40s %6s | %8s %8s %8s | %8s %8s\n", "failures that come and go", "seeds", "found", "start", "length", "false", "stretches");
    printf("%-40s %6s | %8s %8s %8s | %8s %8s\n", "", "", "%", "max s", "max %", "%", "per draw");
    const int64_t start = SecondsOf({2026, 12, 4, 8, 0, 0}), span = 4 * kHourSeconds;
    for (const ComeAndGo& c : cases) {
        int found = 0, falsely = 0, stretches = 0;
        int64_t worstStart = 0;
        double worstLength = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            std::mt19937 draw(static_cast<unsigned>(seed));
            const int64_t from = kHourSeconds + std::uniform_int_distribution<int64_t>(0, kHourSeconds - 1)(draw);
            const int64_t length = std::uniform_int_distribution<int64_t>(40, 80)(draw) * kMinuteSeconds;
            LogStats line(60, kOutageSeconds);
            for (int64_t s = span - c.every; s >= 0; s -= c.every) {
                const bool within = !c.planted || (s >= from && s < from + length);
                ResultFields r;
                if (!(within && c.fails(s - from, draw)))
                    r = {ResultFields::kSuccess, 1, 60, 38};
                line.Add({start + s, r});
            }
            line.Finish();
            const std::vector<IntermittentStretch> got = IntermittentOf(line);
            stretches += static_cast<int>(got.size());
            if (!c.planted) {
                falsely += !got.empty();
                continue;
            }
            if (got.size() != 1)
                continue;
            const int64_t off = std::llabs(got[0].from - (start + from));
            const double by = 100.0 * std::fabs(static_cast<double>(got[0].seconds - length)) / static_cast<double>(length);
            worstStart = std::max(worstStart, off);
            worstLength = std::max(worstLength, by);
            found += off <= 3 * kMinuteSeconds && by <= 10;
        }
        const auto rate = [&](int n) { return 100.0 * n / seeds; };
        printf("%-40s %6d | %8.1f %8lld %8.1f | %8.1f %8.2f\n", c.name, seeds, c.planted ? rate(found) : 0.0,
               static_cast<long long>(worstStart), worstLength, rate(falsely), static_cast<double>(stretches) / seeds);
        fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int seeds = argc > 1 ? atoi(argv[1]) : 100;
    std::vector<Case> cases = Cases();
    printf("%-40s %6s | %8s %8s %8s %8s %8s %8s %8s %8s %8s | %8s | %8s %8s %8s\n", "case", "seeds", "order", "better", "b-hours",
           "slow-h", "trend", "change", "alike", "graded", "any", "found", "bounded", "covers", "bound");
    printf("%-40s %6s | %8s %8s %8s %8s %8s %8s %8s %8s %8s | %8s | %8s %8s %8s\n", "", "", "false %", "false %", "false %",
           "false %", "false %", "false %", "false %", "against%", "false %", "%", "%", "%", "ms");
    for (size_t k = 0; k < cases.size(); ++k) {
        int order = 0, better = 0, betterHours = 0, slowHours = 0, trend = 0, change = 0, any = 0, found = 0;
        int against = 0, alike = 0; // the order against the grades or lost time; a false alike
        int bounded = 0, covers = 0; // the bounds of pairs alike or not told apart, and those that cover the truth
        std::vector<double> bounds;
        for (int seed = 1; seed <= seeds; ++seed) {
            const auto lines = MakeLines(cases[k].lines(static_cast<unsigned>(seed)));
            const std::vector<Finding> findings = FindingsOf(Pointers(lines));
            Claims c = cases[k].read(findings);
            if (cases[k].stepLine >= 0) {
                for (const ChangeFinding& f : OfKind<ChangeFinding>(findings)) {
                    const bool planted = Planted(f, cases[k]);
                    c.found = c.found || planted;
                    c.change = c.change || !planted;
                }
            } else {
                c.change = !OfKind<ChangeFinding>(findings).empty();
            }
            // Of a case without a step: a stepped line's bound over the whole time is no truth's. Of the
            // pairs said alike, and those not told apart yet: how far apart they may be.
            std::vector<std::optional<int32_t>> within;
            for (const AlikeFinding& a : OfKind<AlikeFinding>(findings))
                within.push_back(a.withinMs);
            for (const UnknownFinding& u : OfKind<UnknownFinding>(findings))
                within.push_back(u.unsettled.withinMs);
            for (const std::optional<int32_t>& ms : within)
                if (ms && cases[k].stepLine < 0) {
                    ++bounded;
                    covers += *ms >= cases[k].trueMs;
                    bounds.push_back(*ms);
                }
            against += AgainstTheGrades(findings, lines.size());
            alike += c.alike;
            order += c.order, better += c.better, betterHours += c.betterHours, slowHours += c.slowHours;
            trend += c.trend, change += c.change, found += c.found;
            any += c.order || c.better || c.betterHours || c.slowHours || c.trend || c.change || c.alike;
        }
        const auto rate = [&](int n) { return 100.0 * n / seeds; };
        // The median bound, for how narrow "alike" is: a few ms for lines that are interchangeable.
        printf("%-40s %6d | %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f | %8.1f | %8.1f %8.1f %8.0f\n", cases[k].name.c_str(),
               seeds, rate(order), rate(better), rate(betterHours), rate(slowHours), rate(trend), rate(change), rate(alike),
               rate(against), rate(any), rate(found),
               rate(bounded), bounded ? 100.0 * covers / bounded : 0.0, bounds.empty() ? 0.0 : Median(bounds));
        fflush(stdout);
    }
    ComeAndGoRows(seeds);
    return 0;
}

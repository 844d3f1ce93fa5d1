// The findings on lines of known truths, drawn by the generator the
// calibration bench draws from (a few fixed seeds here; the rates over many
// are the bench's): the order of the lines, the hours where one is better,
// the slow hours, the worst outage, a trend, too little data, and nothing
// said of lines drawn alike. Then every rule at the edges of its thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "logfile/timestamp.h"
#include "report/findings/finding_words.h"
#include "report/findings/findings.h"
#include "report/findings/intermittent.h"
#include "report/findings/rules.h"
#include "report/findings/statistics.h"
#include "report/page/findings_section.h"
#include "tests/support/known_lines.h"

namespace {

std::vector<Finding> Of(const std::vector<LineShape>& shapes)
{
    return FindingsOf(Pointers(MakeLines(shapes)));
}

LineShape Line(int days, double base, unsigned seed)
{
    LineShape s;
    s.days = days;
    s.baseMs = base;
    s.seed = seed;
    return s;
}

std::string Spans(const std::vector<Finding>& findings)
{
    std::string text;
    for (const BetterHoursFinding& b : OfKind<BetterHoursFinding>(findings))
        text += "better " + std::to_string(b.better) + " " + std::to_string(b.span.fromHour) + "-" +
                std::to_string(b.span.toHour) + ";";
    for (const SlowHoursFinding& s : OfKind<SlowHoursFinding>(findings))
        text += "slow " + std::to_string(s.line) + " " + std::to_string(s.span.fromHour) + "-" + std::to_string(s.span.toHour) + ";";
    return text;
}

} // namespace

TEST(Findings, TheStatisticsTheyRestOn)
{
    EXPECT_NEAR(SignTestP(8, 0), 2.0 / 256, 1e-12);
    EXPECT_NEAR(SignTestP(7, 0), 2.0 / 128, 1e-12) << "seven days of seven cannot hold at p < 0.01";
    EXPECT_NEAR(SignTestP(5, 5), 1.0, 1e-12);
    EXPECT_EQ(SignTestP(0, 0), 1.0);
    EXPECT_EQ(MannKendallP({3, 3, 3, 3, 3, 3, 3}), 1.0);
    EXPECT_LT(MannKendallP({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 0.001);
    EXPECT_GT(MannKendallP({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 20), 0.01) << "ten days worth one each half a day";
    EXPECT_GT(MannKendallP({5, 1, 4, 2, 6, 3, 5, 2, 4, 3}), 0.1);
    // Three values three times: S = 27, each tie of three takes 3 * 2 * 11 from 9 * 8 * 23, so the variance
    // is 1458 / 18 = 81 and z = (27 - 1) / 9; p = erfc(z / sqrt 2) (0.00671 with the ties left in).
    EXPECT_NEAR(MannKendallP({1, 1, 1, 2, 2, 2, 3, 3, 3}), 0.0038661, 1e-7);
    EXPECT_DOUBLE_EQ(TheilSenSlope({0, 1, 2, 3, 4}, {10, 12, 100, 16, 18}), 2.0) << "one wild day does not bend it";
    EXPECT_DOUBLE_EQ(TheilSenSlope({0, 2, 4}, {10, 14, 18}), 2.0) << "a missing day keeps its place";
    EXPECT_DOUBLE_EQ(TheilSenSlope({0, 1, 2, 3}, {0, 1, 3, 3}), 1.0) << "of an even count of slopes, the middle two's mean";
    EXPECT_DOUBLE_EQ(Median({4, 1, 3, 2}), 2.5);
    EXPECT_DOUBLE_EQ(Median({5, 1, 3}), 3);
    // Student's t against its tables.
    EXPECT_NEAR(StudentTwoSidedP(12.706, 1), 0.05, 1e-4);
    EXPECT_NEAR(StudentTwoSidedP(2.228, 10), 0.05, 1e-4);
    EXPECT_NEAR(StudentTwoSidedP(2.576, 1e6), 0.01, 1e-4);
    EXPECT_EQ(TTestP({1, 1, 1}), 0) << "no spread: a mean other than 0 holds";
    EXPECT_EQ(TTestP({2}), 1) << "one value tells nothing";
    // Holm: the smallest p against alpha over the family's size, the next over one fewer, until one fails.
    const struct {
        std::vector<double> ps;
        std::vector<bool> holds;
    } holm[] = {
        {{0.004, 0.02}, {true, false}},
        {{0.006, 0.004}, {true, true}},
        {{0.0051, 0.0051}, {false, false}},
        {{0.001, 0.004, 0.004}, {true, true, true}},
        {{0.001, 0.006, 0.0052}, {true, false, false}},
    };
    for (const auto& h : holm)
        EXPECT_EQ(HolmHolds(h.ps, 0.01), h.holds) << h.ps[0] << " " << h.ps[1];
    // Independent values are worth about their count; a wandering series far fewer; a gap breaks the pairs.
    std::vector<double> alternating, wandering, runs;
    for (int i = 0; i < 200; ++i) {
        alternating.push_back(i % 2 ? 1 : -1);
        wandering.push_back(i / 20 % 2 ? 1 : -1);
    }
    const std::vector<bool> oneRun(200, false);
    EXPECT_EQ(EffectiveCount(alternating, oneRun, 2), 200) << "a series that turns at every step is not taken for more";
    EXPECT_LT(EffectiveCount(wandering, oneRun, 2), 20);
    std::vector<bool> everyOneARun(200, true);
    EXPECT_GT(EffectiveCount(wandering, everyOneARun, 0), 195) << "no two values follow each other";
    // A fortnight's days, from the fortnight's hours: an hourly AR(1) of 0.9 carries about a quarter
    // of a day's level into the next (1.5 times the variance of their mean); independent hours none.
    std::mt19937 noise(7);
    std::normal_distribution<double> step(0, 1);
    std::vector<double> ar1(14 * 24), independent(14 * 24);
    for (size_t h = 0; h < ar1.size(); ++h) {
        ar1[h] = (h ? 0.9 * ar1[h - 1] : 0) + step(noise);
        independent[h] = step(noise);
    }
    const std::vector<bool> hoursOneRun(ar1.size(), false), everyHourARun(ar1.size(), true);
    EXPECT_NEAR(EffectiveDays(14, ar1, hoursOneRun, 0, 24), 14 / 1.5, 1.5);
    EXPECT_LT(EffectiveDays(14, ar1, hoursOneRun, 1, 24), EffectiveDays(14, ar1, hoursOneRun, 0, 24))
        << "raised by its standard error, the dependence counts for more";
    EXPECT_GT(EffectiveDays(14, independent, hoursOneRun, 0, 24), 13.5);
    EXPECT_GT(EffectiveDays(14, ar1, everyHourARun, 0, 24), 13.9) << "no two hours follow each other";
    EXPECT_EQ(EffectiveDays(14, std::vector<double>(ar1.size(), 5), hoursOneRun, 1, 24), 14) << "hours that never vary";
}

TEST(Findings, OnLinesOfKnownTruths)
{
    LineShape evening = Line(7, 60, 2);
    evening.slowFactor = 2.5;
    LineShape midnight = evening;
    midnight.slowFrom = 23;
    midnight.slowTo = 1;
    LineShape nightly = Line(7, 60, 1);
    nightly.downFrom = 3;
    nightly.downTo = 4;
    LineShape slowAndDown = Line(10, 80, 2);
    slowAndDown.slowFactor = 2.5;
    slowAndDown.outage = true;
    LineShape worsening = Line(10, 70, 1);
    worsening.perDay = 14;
    LineShape short20 = Line(0, 60, 1);
    short20.seconds = 1200;
    LineShape later = Line(3, 60, 5);
    later.startDay = 7;
    // Alike while both probe, twice as slow after the other stops: only the shared days count.
    LineShape longer = Line(6, 60, 6);
    longer.laterFactor = 2;
    longer.laterFrom = 3;
    const struct {
        const char* what;
        std::vector<LineShape> lines;
        std::vector<int> ranks; // of each line; none where no order is given
        const char* spans;      // the better and slow hours, as Spans() writes them
        size_t better, alike, apart, outages, trends, tooLittle; // alike: pairs of one place, alike or not told apart
    } cases[] = {
        {"one line faster every day, the other slow every evening with an outage", {Line(10, 50, 1), slowAndDown},
         {1, 2}, "better 0 20-23;slow 1 20-23;", 1, 0, 0, 1, 0, 0},
        {"alike but for the evening", {Line(7, 60, 1), evening}, {1, 1}, "better 0 20-23;slow 1 20-23;", 0, 1, 0, 0, 0, 0},
        {"alike but across midnight", {Line(7, 60, 1), midnight}, {1, 1}, "better 0 23-1;slow 1 23-1;", 0, 1, 0, 0, 0, 0},
        {"down an hour every night", {nightly}, {}, "slow 0 3-4;", 0, 0, 0, 1, 0, 0},
        {"two steady lines 40 % apart over three days", {Line(3, 60, 1), Line(3, 84, 2)}, {1, 2}, "", 1, 0, 0, 0, 0, 2},
        {"two steady lines 40 % apart over a week", {Line(7, 84, 1), Line(7, 60, 2)}, {2, 1}, "", 1, 0, 0, 0, 0, 0},
        {"five lines in four places, two alike",
         {Line(14, 50, 1), Line(14, 70, 2), Line(14, 100, 3), Line(14, 100, 4), Line(14, 140, 5)},
         {1, 2, 3, 3, 4}, "", 3, 0, 0, 0, 0, 0},
        {"never probed at the same time", {Line(3, 60, 1), later}, {}, "", 0, 0, 1, 0, 0, 2},
        {"alike while both probe", {Line(3, 60, 1), longer}, {1, 1}, "", 0, 1, 0, 0, 0, 2},
        {"a line that gets worse every day", {worsening}, {}, "", 0, 0, 0, 0, 1, 0},
        {"twenty minutes", {short20}, {}, "", 0, 0, 0, 0, 0, 1},
        {"five days", {Line(5, 60, 1)}, {}, "", 0, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const std::vector<Finding> found = Of(c.lines);
        EXPECT_EQ(OfKind<GradeFinding>(found).size(), c.lines.size()) << c.what;
        EXPECT_EQ(OfKind<OrderFinding>(found).size(), c.ranks.empty() ? 0u : 1u) << c.what;
        if (!c.ranks.empty()) {
            EXPECT_EQ(Ranks(found, c.lines.size()), c.ranks) << c.what;
        }
        EXPECT_EQ(Spans(found), c.spans) << c.what;
        EXPECT_EQ(OfKind<BetterFinding>(found).size(), c.better) << c.what;
        EXPECT_EQ(OfKind<AlikeFinding>(found).size() + OfKind<UnknownFinding>(found).size(), c.alike) << c.what;
        EXPECT_EQ(OfKind<ApartFinding>(found).size(), c.apart) << c.what;
        EXPECT_EQ(OfKind<WorstOutageFinding>(found).size(), c.outages) << c.what;
        EXPECT_EQ(OfKind<TrendFinding>(found).size(), c.trends) << c.what;
        EXPECT_EQ(OfKind<TooLittleFinding>(found).size(), c.tooLittle) << c.what;
    }
}

TEST(Findings, WhatTheyNameOfTwoLinesOneFasterTheOtherSlowEveryEvening)
{
    LineShape slow = Line(10, 80, 2);
    slow.slowFactor = 2.5;
    slow.outage = true;
    const std::vector<Finding> found = Of({Line(10, 50, 1), slow});
    const BetterFinding better = OfKind<BetterFinding>(found).at(0);
    EXPECT_EQ(better.better, 0u);
    EXPECT_EQ(better.worse, 1u);
    EXPECT_TRUE(better.units.byDays && better.onLatency && !better.onFailures);
    EXPECT_EQ(better.units.count, 10);
    EXPECT_EQ(better.wins, 10);
    EXPECT_EQ(better.median, 50);
    const SlowHoursFinding slowHours = OfKind<SlowHoursFinding>(found).at(0);
    EXPECT_EQ(slowHours.line, 1u);
    EXPECT_EQ(slowHours.days, 10);
    EXPECT_EQ(slowHours.slowDays, 10);
    EXPECT_GT(slowHours.spanMedian, 2 * slowHours.restMedian);
    const BetterHoursFinding hours = OfKind<BetterHoursFinding>(found).at(0);
    EXPECT_EQ(hours.days, 10);
    EXPECT_EQ(hours.heldDays, 10);
    EXPECT_EQ(hours.median, 50);
    EXPECT_EQ(hours.otherMedian, 200);
    const WorstOutageFinding outage = OfKind<WorstOutageFinding>(found).at(0);
    EXPECT_EQ(outage.line, 1u);
    EXPECT_EQ(outage.outage.probes, 12);
    EXPECT_EQ(outage.outage.Seconds(), 12 * 60);
    EXPECT_EQ(outage.outage.from, SecondsOf({2026, 12, 4, 3, 10, 0}));
    EXPECT_EQ(OfKind<GradeFinding>(found)[0].grade, 5) << "50 ms, all answered, a jitter of some 7 ms";
}

TEST(Findings, LinesDrawnAlikeAreAlikeWhateverTheirDraw)
{
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (const double wander : {0.0, 0.25})
            for (int days : {3, 7, 14}) {
                LineShape a = Line(days, 60, 2 * seed), b = Line(days, 60, 2 * seed + 1);
                a.wander = b.wander = wander;
                const std::vector<Finding> found = Of({a, b});
                const std::string what = "seed " + std::to_string(seed) + ", wander " + std::to_string(wander) + ", " +
                                         std::to_string(days) + " days";
                EXPECT_EQ(Ranks(found, 2), std::vector<int>({1, 1})) << what;
                EXPECT_TRUE(OfKind<BetterFinding>(found).empty()) << what;
                EXPECT_EQ(Spans(found), "") << what;
                EXPECT_TRUE(OfKind<TrendFinding>(found).empty()) << what;
                ASSERT_EQ(OfKind<AlikeFinding>(found).size() + OfKind<UnknownFinding>(found).size(), 1u) << what;
                if (wander == 0) {
                    EXPECT_EQ(OfKind<AlikeFinding>(found).size(), 1u) << "steady lines drawn alike are alike; " << what;
                }
            }
}

// Eight lines of one wandering process over a fortnight, at the draws whose few days looked less
// alike than they are once the slope was taken out (three false trends) or whose days one line won
// all or all but one of (two false orders), when the days were counted from their own dependence.
TEST(Findings, EightWanderingLinesTakeTheirDaysForWhatTheHoursLeaveOfThem)
{
    for (const unsigned seed : {1u, 149u, 197u, 216u}) {
        std::vector<LineShape> lines;
        for (unsigned i = 0; i < 8; ++i) {
            lines.push_back(Line(14, 60, 8 * seed + i));
            lines.back().wander = 0.25;
        }
        const std::vector<Finding> found = Of(lines);
        const std::string what = "seed " + std::to_string(seed);
        EXPECT_EQ(Ranks(found, 8), std::vector<int>(8, 1)) << what;
        EXPECT_TRUE(OfKind<BetterFinding>(found).empty()) << what;
        EXPECT_TRUE(OfKind<TrendFinding>(found).empty()) << what;
    }
}

TEST(Findings, ALogWithoutProbesHasNone)
{
    std::vector<std::unique_ptr<LogStats>> lines;
    lines.push_back(std::make_unique<LogStats>(60, kOutageSeconds));
    lines.back()->Finish();
    EXPECT_TRUE(FindingsOf(Pointers(lines)).empty());
}

namespace {

// A line probed every ten seconds from 10:00 to 11:00 of a day, newest first: failing within the spans
// down gives, not probed within those gap gives (seconds from 10:00, to the end not included).
struct Span {
    int64_t from, to;
};
// A line probed every so many seconds over span seconds from start, newest first, but where probed
// says not; failing where fails says (each of the second from start).
std::unique_ptr<LogStats> LineOf(int64_t start, int64_t span, int64_t every, const std::function<bool(int64_t)>& probed,
                                 const std::function<bool(int64_t)>& fails)
{
    auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
    for (int64_t s = span - every; s >= 0; s -= every) {
        if (!probed(s))
            continue;
        ResultFields r;
        if (!fails(s))
            r = {ResultFields::kSuccess, 20, 60, 38};
        stats->Add({start + s, r});
    }
    stats->Finish();
    return stats;
}

std::unique_ptr<LogStats> Hour(const std::vector<Span>& down, const std::vector<Span>& gaps = {})
{
    const auto in = [](int64_t s, const std::vector<Span>& spans) {
        return std::any_of(spans.begin(), spans.end(), [&](const Span& x) { return s >= x.from && s < x.to; });
    };
    return LineOf(SecondsOf({2026, 12, 4, 10, 0, 0}), 3600, 10, [&](int64_t s) { return !in(s, gaps); },
                  [&](int64_t s) { return in(s, down); });
}

} // namespace

TEST(Findings, AllLinesFailingTheSameMinutesAreOneStretchOfNoOneLine)
{
    const Span tenMinutes{300, 900}, later{600, 1200}, offTheMinute{330, 930};
    const struct {
        const char* what;
        std::vector<std::vector<Span>> down, gaps;
        std::vector<Span> together; // seconds from 10:00
    } cases[] = {
        {"two lines down the same ten minutes", {{tenMinutes}, {tenMinutes}}, {}, {tenMinutes}},
        {"one line alone down", {{tenMinutes}, {}}, {}, {}},
        {"one line down, the other two not", {{tenMinutes}, {}, {}}, {}, {}},
        {"two of three down, the third up", {{tenMinutes}, {tenMinutes}, {}}, {}, {}},
        {"two down, the third not probed then", {{tenMinutes}, {tenMinutes}, {}}, {{}, {}, {{0, 1800}}}, {tenMinutes}},
        {"two down, the third's log begun after", {{tenMinutes}, {tenMinutes}, {}}, {{}, {}, {{0, 600}}}, {{300, 600}}},
        {"two down, the third stopped for a while", {{tenMinutes}, {tenMinutes}, {}}, {{}, {}, {{200, 700}}}, {{300, 700}}},
        {"a log ended failing: the other's own outage after it", {{{1100, 1200}}, {{2000, 2300}}}, {{{1200, 3600}}, {}}, {}},
        {"only one line probed while it is down", {{tenMinutes}, {}}, {{}, {{0, 1800}}}, {}},
        {"overlapping outages: the time both were down", {{tenMinutes}, {later}}, {}, {{600, 900}}},
        {"off the minute: on the probes' own times", {{offTheMinute}, {offTheMinute}}, {}, {offTheMinute}},
        {"80 s from half a minute past", {{{1830, 1910}}, {{1830, 1910}}, {{1830, 1910}}}, {}, {{1830, 1910}}},
        {"overlapping by less than an outage", {{{300, 400}}, {{380, 480}}}, {}, {}},
        {"two stretches", {{{60, 180}, {2400, 2520}}, {{60, 180}, {2400, 2520}}}, {}, {{60, 180}, {2400, 2520}}},
    };
    const int64_t start = SecondsOf({2026, 12, 4, 10, 0, 0});
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<LogStats>> lines;
        for (size_t i = 0; i < c.down.size(); ++i)
            lines.push_back(Hour(c.down[i], i < c.gaps.size() ? c.gaps[i] : std::vector<Span>{}));
        const std::vector<TogetherFinding> found = OfKind<TogetherFinding>(FindingsOf(Pointers(lines)));
        ASSERT_EQ(found.size(), c.together.size()) << c.what;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].from, start + c.together[i].from) << c.what;
            EXPECT_EQ(found[i].seconds, c.together[i].to - c.together[i].from) << c.what;
        }
    }
    EXPECT_EQ(WordsOf(TogetherFinding{SecondsOf({2026, 12, 4, 3, 0, 0}), 600}, {}).sentence,
              u8"12月4日3时起 10分钟，所有线路同时失败：这是本机网络或网站的问题，不是哪条线路的。");
    // Found on the probes' times, a stretch begins to the second, as the outage list gives it.
    EXPECT_EQ(WordsOf(TogetherFinding{SecondsOf({2026, 12, 4, 3, 0, 30}), 80}, {}).sentence,
              u8"12月4日3时0分30秒起 1分20秒，所有线路同时失败：这是本机网络或网站的问题，不是哪条线路的。");
    EXPECT_EQ(WordsOf(TogetherFinding{SecondsOf({2026, 12, 4, 3, 10, 0}), 600}, {}).sentence,
              u8"12月4日3时10分起 10分钟，所有线路同时失败：这是本机网络或网站的问题，不是哪条线路的。");
}

TEST(Findings, DownIsNotSlow)
{
    // Down every night 2–3 h: nothing answered then, so no receive time is said for it.
    LineShape down = Line(7, 65, 1);
    down.downFrom = 2;
    down.downTo = 3;
    const std::vector<std::string> names = {u8"线路A"};
    const std::vector<Finding> found = Of({down});
    const std::vector<SlowHoursFinding> slow = OfKind<SlowHoursFinding>(found);
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_FALSE(slow[0].answered);
    const std::string said = WordsOf(slow[0], names).sentence;
    EXPECT_EQ(said.rfind(u8"线路A 2时–3时 断线：失败 100 %", 0), 0u) << said;
    EXPECT_EQ(said.find(" ms"), std::string::npos) << said;
    // Its near miss: the same hour failing but answered now and then says what answered, not that it was down.
    LineShape failing = down;
    failing.downFrom = -1;
    failing.failFrom = 2;
    failing.failTo = 3;
    const std::vector<SlowHoursFinding> some = OfKind<SlowHoursFinding>(Of({failing}));
    ASSERT_EQ(some.size(), 1u);
    EXPECT_TRUE(some[0].answered);
    EXPECT_FALSE(some[0].slower);
    EXPECT_EQ(WordsOf(some[0], names).sentence.rfind(u8"线路A 2时–3时 失败增多", 0), 0u) << WordsOf(some[0], names).sentence;
    // A line that never answered has no receive time either.
    LineShape never = Line(1, 65, 1);
    never.downFrom = 0;
    never.downTo = 0;
    const std::vector<GradeFinding> grade = OfKind<GradeFinding>(Of({never}));
    ASSERT_EQ(grade.size(), 1u);
    EXPECT_FALSE(grade[0].answered);
    EXPECT_EQ(WordsOf(grade[0], names).sentence.find(" ms"), std::string::npos) << WordsOf(grade[0], names).sentence;
}

// Every sentence of a page's findings in words, kind by kind: for the cases' messages.
std::string Said(const std::vector<Finding>& found, const std::vector<std::string>& names)
{
    std::string text;
    for (const Finding& f : found)
        text += WordsOf(f, names).sentence + "\n";
    return text;
}

// The places agree with every sentence said of two lines: a line better than another stands above it,
// the steadier of a trade stands no lower, and only lines of one place are alike or not told apart.
std::string Disagreements(const std::vector<Finding>& found, size_t lines)
{
    const std::vector<int> r = Ranks(found, lines);
    std::string wrong;
    for (const BetterFinding& b : OfKind<BetterFinding>(found))
        if (r[b.better] >= r[b.worse])
            wrong += "better " + std::to_string(b.better) + " " + std::to_string(b.worse) + ";";
    for (const TradeoffFinding& t : OfKind<TradeoffFinding>(found))
        if (r[t.line] > r[t.other])
            wrong += "tradeoff " + std::to_string(t.line) + " " + std::to_string(t.other) + ";";
    for (const AlikeFinding& a : OfKind<AlikeFinding>(found))
        if (r[a.line] != r[a.other])
            wrong += "alike " + std::to_string(a.line) + " " + std::to_string(a.other) + ";";
    for (const UnknownFinding& u : OfKind<UnknownFinding>(found))
        if (r[u.pair.line] != r[u.pair.other])
            wrong += "unknown " + std::to_string(u.pair.line) + " " + std::to_string(u.pair.other) + ";";
    // A better grade never below a worse one.
    const std::vector<GradeFinding> grades = OfKind<GradeFinding>(found);
    for (const GradeFinding& x : grades)
        for (const GradeFinding& y : grades)
            if (x.grade > y.grade && r[x.line] > r[y.line])
                wrong += "grade " + std::to_string(x.line) + " " + std::to_string(y.line) + ";";
    return wrong;
}

TEST(Findings, AnOrderItsOwnFiguresAgreeWith)
{
    const std::vector<std::string> names = {u8"线路A", u8"线路B", u8"线路C", u8"线路D", u8"线路E", u8"线路F"};
    // A fast line that fails 2.5 % against a slower one that fails 0.1 %.
    LineShape fastLossy = Line(7, 60, 1), slowSteady = Line(7, 130, 2);
    fastLossy.lossPercent = 2.5;
    slowSteady.lossPercent = 0.1;
    // Twins, one down six hours once.
    LineShape down = Line(7, 60, 3);
    down.downDay = 2;
    down.downHour = 2;
    down.downHours = 6;
    std::vector<LineShape> trial;
    for (const double base : {25.0, 40.0, 55.0, 70.0, 90.0, 110.0}) {
        trial.push_back(Line(0, base, static_cast<unsigned>(base)));
        trial.back().seconds = 40 * 60;
    }
    // As tried through proxy programs: 35 minutes a probe every 10 s, two lines down a few minutes, one losing 8 %.
    std::vector<LineShape> proxies;
    for (const double base : {46.0, 53.0, 67.0, 74.0, 83.0, 104.0}) {
        proxies.push_back(Line(0, base, static_cast<unsigned>(base)));
        proxies.back().seconds = 35 * 60;
        proxies.back().secondsStep = 10;
    }
    proxies[1].downAt = 600;
    proxies[1].downFor = 150;
    proxies[3].downAt = 1200;
    proxies[3].downFor = 180;
    proxies[4].lossPercent = 8;
    LineShape wandering1 = Line(2, 60, 5), wandering2 = Line(2, 60, 6);
    wandering1.wander = wandering2.wander = 0.25;
    const struct {
        const char* what;
        std::vector<LineShape> lines;
        std::vector<int> ranks; // of each line; none to leave them unchecked
        size_t tradeoffs, alike, unknown;
    } cases[] = {
        {"fast and lossy against slow and steady: a trade, the steadier first", {fastLossy, slowSteady}, {2, 1}, 1, 0, 0},
        {"a twin down six hours once stands below the other", {down, Line(7, 60, 4)}, {2, 1}, 0, 0, 0},
        {"80 and 130 ms, steady: never alike", {Line(3, 80, 1), Line(3, 130, 2)}, {1, 2}, 0, 0, 0},
        {"two wandering lines of two days: not told apart yet", {wandering1, wandering2}, {1, 1}, 0, 0, 1},
        {"six lines of 40 minutes, 25 to 110 ms", trial, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const std::vector<Finding> found = Of(c.lines);
        const std::string said = Said(found, names);
        if (!c.ranks.empty()) {
            EXPECT_EQ(Ranks(found, c.lines.size()), c.ranks) << c.what << "\n" << said;
        }
        EXPECT_EQ(OfKind<TradeoffFinding>(found).size(), c.tradeoffs) << c.what << "\n" << said;
        EXPECT_EQ(OfKind<AlikeFinding>(found).size(), c.alike) << c.what << "\n" << said;
        EXPECT_EQ(OfKind<UnknownFinding>(found).size(), c.unknown) << c.what << "\n" << said;
        EXPECT_EQ(Disagreements(found, c.lines.size()), "") << c.what << "\n" << said;
        for (const UnknownFinding& u : OfKind<UnknownFinding>(found))
            EXPECT_TRUE(!u.unsettled.settles || u.unsettled.moreSeconds <= kSettleDays * kDaySeconds) << c.what << "\n" << said;
        EXPECT_EQ(said.find(u8"几条线路同时探测的时间太短"), std::string::npos) << c.what << "\n" << said;
    }
    // The trade names both sides with their figures, and the order says why the steadier leads.
    const std::vector<Finding> traded = Of({fastLossy, slowSteady});
    const std::string trade = WordsOf(OfKind<TradeoffFinding>(traded).at(0), names).sentence;
    EXPECT_EQ(trade.rfind(u8"线路B 与 线路A 各有长短：线路A 快 ", 0), 0u) << trade;
    EXPECT_NE(trade.find(u8" ms，但失败 2."), std::string::npos) << trade;
    EXPECT_NE(trade.find(u8"，线路B 0."), std::string::npos) << trade;
    const std::string order = WordsOf(OfKind<OrderFinding>(traded).at(0), names).sentence;
    EXPECT_NE(order.find(u8"线路B 领先 线路A：线路A 快 "), std::string::npos) << order;
    // The twin's place: its lost time, against the other's, in its rank's words.
    const std::vector<Finding> twins = Of({down, Line(7, 60, 4)});
    const RankFinding second = OfKind<RankFinding>(twins).at(1).line == 0 ? OfKind<RankFinding>(twins).at(1) : OfKind<RankFinding>(twins).at(0);
    ASSERT_TRUE(second.why.has_value());
    EXPECT_EQ(second.why->by, AheadBy::kLostTime);
    EXPECT_EQ(WordsOf(second, names).sentence, u8"线路A：第 2 名：失败时长 6小时0分（线路B 0秒）。");
    // Of 35 minutes a probe every 10 s: the fastest and steadiest above the slowest and the steady ones
    // between, the lines down a while never above a steady one, the verdict said to hold for those minutes.
    const std::vector<Finding> proxied = Of(proxies);
    const std::vector<int> p = Ranks(proxied, proxies.size());
    EXPECT_LT(p[0], p[2]) << Said(proxied, names);
    EXPECT_LT(p[2], p[5]) << Said(proxied, names);
    EXPECT_EQ(Disagreements(proxied, proxies.size()), "") << Said(proxied, names);
    EXPECT_NE(WordsOf(OfKind<OrderFinding>(proxied).at(0), names).sentence.find(u8"排名（只凭同时探测的 35分钟）"), std::string::npos)
        << Said(proxied, names);
    // Six lines of 40 minutes: the far apart in their order, the verdict said to hold for those minutes.
    const std::vector<Finding> tried = Of(trial);
    const std::vector<int> r = Ranks(tried, trial.size());
    EXPECT_LT(r[0], r[2]) << Said(tried, names);
    EXPECT_LT(r[1], r[4]) << Said(tried, names);
    EXPECT_LT(r[2], r[5]) << Said(tried, names);
    for (size_t i = 0; i + 1 < r.size(); ++i)
        EXPECT_LE(r[i], r[i + 1]) << Said(tried, names);
    EXPECT_NE(WordsOf(OfKind<OrderFinding>(tried).at(0), names).sentence.find(u8"排名（只凭同时探测的 40分钟）"), std::string::npos)
        << Said(tried, names);
}

TEST(Findings, EightLinesOfAFortnightSaySentencesThatChain)
{
    // Eight lines of 14 days, a few far apart, a few close, outages and loss planted.
    const double bases[] = {60, 62, 78, 80, 115, 134, 170, 189};
    std::vector<LineShape> lines;
    for (unsigned i = 0; i < 8; ++i) {
        lines.push_back(Line(14, bases[i], 40 + i));
        lines.back().wander = 0.1;
    }
    lines[1].downDay = 5;
    lines[1].downHour = 9;
    lines[1].downHours = 3;
    lines[3].lossPercent = 0.8;
    lines[6].outage = true;
    const std::vector<std::string> names = {u8"线路一", u8"线路二", u8"线路三", u8"线路四", u8"线路五", u8"线路六", u8"线路七", u8"线路八"};
    const std::vector<Finding> found = Of(lines);
    const std::string said = Said(found, names);
    EXPECT_EQ(Disagreements(found, lines.size()), "") << said;
    // On the page, every sentence shown is said once.
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const std::vector<int> r = Ranks(found, lines.size());
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return r[a] < r[b]; });
    const std::string html = FindingsSection(found, names, order);
    std::vector<std::string> shown;
    for (size_t at = 0; (at = html.find("<li ", at)) != std::string::npos; ++at) {
        const size_t open = html.find('>', at), close = html.find("</li>", at);
        if (html.compare(open - 7, 7, " hidden") != 0)
            shown.push_back(html.substr(open + 1, close - open - 1));
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << html;
    // No A better than B and B better than C with A and C alike or not told apart: alike only within a place.
    for (const AlikeFinding& a : OfKind<AlikeFinding>(found))
        EXPECT_LE(std::abs(static_cast<int>(lines[a.line].baseMs - lines[a.other].baseMs)),
                  static_cast<int>(kAlikePercent * std::min(lines[a.line].baseMs, lines[a.other].baseMs) / 100) + kAlikeMs)
            << said;
}

TEST(Findings, APairOfOneSpeedNamesALinesOwnOutageNotOneAllLinesShared)
{
    // Two weeks a probe a minute, of one speed; both down the same forty minutes, of no one line, which leave
    // each 优; 线路J down 25 minutes more of its own, which makes it 良 (short of the half hour more that
    // would put it below). What differs is its own 25 minutes, though the forty all lines shared are longer.
    const int64_t start = KnownLinesStart(), end = start + 14 * kDaySeconds;
    const int64_t shared = start + 3 * kDaySeconds + 3 * kHourSeconds + 600, own = start + 8 * kDaySeconds + 5 * kHourSeconds;
    std::vector<std::unique_ptr<LogStats>> lines;
    for (const bool withOwn : {true, false}) {
        auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
        for (int64_t t = end - 60, i = 0; t >= start; t -= 60, ++i) {
            const bool down = (t >= shared && t < shared + 2400) || (withOwn && t >= own && t < own + 1500);
            ResultFields r;
            if (!down)
                r = {ResultFields::kSuccess, 20, static_cast<int32_t>(58 + (i * 7 + withOwn) % 5), 38};
            stats->Add({t, r});
        }
        stats->Finish();
        lines.push_back(std::move(stats));
    }
    const std::vector<Finding> found = FindingsOf(Pointers(lines));
    ASSERT_EQ(OfKind<TogetherFinding>(found).size(), 1u);
    const std::vector<GradeFinding> grades = OfKind<GradeFinding>(found);
    ASSERT_EQ(grades.size(), 2u);
    EXPECT_EQ(grades[1].own.failed, 0) << "the shared minutes are no line's";
    EXPECT_EQ(grades[1].own.lostSeconds, 0);
    EXPECT_FALSE(grades[1].own.longest);
    EXPECT_EQ(grades[0].own.lostSeconds, 1500);
    // Of their own records 线路J failed 0.12 % and 线路K not at all, which differ by what matters: not
    // alike, and one day in fourteen no test holds on.
    EXPECT_TRUE(OfKind<AlikeFinding>(found).empty());
    const std::vector<UnknownFinding> unknown = OfKind<UnknownFinding>(found);
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_EQ(unknown[0].pair.differs.size(), 1u);
    EXPECT_TRUE(unknown[0].pair.differs[0].byOutage);
    EXPECT_EQ(unknown[0].pair.differs[0].outage.from, own);
    const std::string sentence = WordsOf(unknown[0], {u8"线路J", u8"线路K"}).sentence;
    EXPECT_NE(sentence.find(u8"还分不出，但 线路J 12月9日5时起断线 25分0秒"), std::string::npos) << sentence;
    EXPECT_EQ(Ranks(found, 2), std::vector<int>({1, 1})) << "its grade lower within chance";
}

TEST(Findings, ALevelThatSteppedAndStayed)
{
    const std::vector<std::string> names = {u8"线路G", u8"线路H"};
    // Alike for four days, then one line 2.5 times slower for the last three.
    LineShape stepped = Line(7, 60, 2);
    stepped.laterFactor = 2.5;
    stepped.laterFrom = 4;
    const std::vector<Finding> found = Of({Line(7, 60, 1), stepped});
    const std::vector<ChangeFinding> change = OfKind<ChangeFinding>(found);
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0].line, 1u);
    EXPECT_EQ(change[0].day, SecondsOf({2026, 12, 5, 0, 0, 0}));
    const FindingWords words = WordsOf(change[0], names);
    EXPECT_EQ(words.sentence.rfind(u8"线路H 从12月5日起变慢：接收数据延时中位数从 ", 0), 0u) << words.sentence;
    std::string attributes;
    for (const auto& [name, value] : words.attributes)
        attributes += std::string(name) + "=" + value + " ";
    EXPECT_EQ(attributes, u8"data-line=线路H data-day=2026-12-05 data-direction=worse ");
    EXPECT_TRUE(OfKind<TrendFinding>(found).empty()) << "a step is not said as a trend too";
    // The order and the pair say how the lines stand since, and offer no more days.
    const OrderFinding order = OfKind<OrderFinding>(found).at(0);
    EXPECT_FALSE(order.thin);
    const std::string ordered = WordsOf(order, names).sentence;
    EXPECT_NE(ordered.find(u8"12月5日以来：1 线路G；2 线路H"), std::string::npos) << ordered;
    EXPECT_EQ(ordered.find(u8"约需再多"), std::string::npos) << ordered;
    for (const AlikeFinding& a : OfKind<AlikeFinding>(found))
        EXPECT_NE(WordsOf(a, names).sentence.find(u8"12月5日以来 线路G 更好"), std::string::npos) << WordsOf(a, names).sentence;
    // Better since the step, the other way.
    LineShape better = Line(7, 150, 2);
    better.laterFactor = 0.4;
    better.laterFrom = 4;
    const std::vector<ChangeFinding> faster = OfKind<ChangeFinding>(Of({better}));
    ASSERT_EQ(faster.size(), 1u);
    EXPECT_EQ(WordsOf(faster[0], names).attributes.back().second, "better");
    // Its near misses: a step of one day, in the middle or at the end; a steady trend.
    LineShape oneDay = stepped;
    oneDay.laterTo = 5;
    LineShape lastDay = stepped;
    lastDay.laterFrom = 6;
    LineShape worsening = Line(10, 70, 1);
    worsening.perDay = 14;
    const struct {
        const char* what;
        LineShape line;
        size_t trends;
    } misses[] = {{"one slow day in the middle", oneDay, 0}, {"a slow last day", lastDay, 0}, {"a steady trend", worsening, 1}};
    for (const auto& m : misses) {
        const std::vector<Finding> f = Of({Line(m.line.days, 60, 1), m.line});
        EXPECT_TRUE(OfKind<ChangeFinding>(f).empty()) << m.what;
        EXPECT_EQ(OfKind<TrendFinding>(f).size(), m.trends) << m.what;
    }
}

TEST(Findings, AStepSeenThroughALevelThatWanders)
{
    // Lines whose level wanders by a quarter for hours: the same step is found from its day in all
    // but one of 20 draws, the same lines without it give no change, nor does one slow day in the
    // middle. The week's seven daily levels alone would not tell the step from the wander.
    int found = 0, falsely = 0, oneDay = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        LineShape a = Line(7, 60, 2 * seed), b = Line(7, 60, 2 * seed + 1);
        a.wander = b.wander = 0.25;
        LineShape stepped = b, bump = b;
        stepped.laterFactor = bump.laterFactor = 2.5;
        stepped.laterFrom = bump.laterFrom = 4;
        bump.laterTo = 5;
        for (const ChangeFinding& c : OfKind<ChangeFinding>(Of({a, stepped})))
            found += c.line == 1 && c.day == SecondsOf({2026, 12, 5, 0, 0, 0}) && c.toMs > c.fromMs;
        falsely += !OfKind<ChangeFinding>(Of({a, b})).empty();
        oneDay += !OfKind<ChangeFinding>(Of({a, bump})).empty();
    }
    EXPECT_GE(found, 19);
    EXPECT_EQ(falsely, 0);
    EXPECT_EQ(oneDay, 0);
}

TEST(Findings, HowFarApartAlikeLinesMayBe)
{
    const std::vector<std::string> names = {u8"线路A", u8"线路B"};
    // Steady lines 3 ms apart: interchangeable, bound close to the gap.
    std::vector<Finding> found = Of({Line(7, 60, 1), Line(7, 63, 2)});
    std::vector<AlikeFinding> alike = OfKind<AlikeFinding>(found);
    ASSERT_EQ(alike.size(), 1u);
    ASSERT_TRUE(alike[0].withinMs.has_value());
    EXPECT_GE(*alike[0].withinMs, 3);
    EXPECT_LT(*alike[0].withinMs, kLatencyMattersMs);
    EXPECT_NE(WordsOf(alike[0], names).sentence.find(u8"相近：接收数据延时相差不超过 " + std::to_string(*alike[0].withinMs) + " ms"),
              std::string::npos)
        << WordsOf(alike[0], names).sentence;
    EXPECT_FALSE(OfKind<OrderFinding>(found).at(0).thin);
    // Lines that wander, three days of them: not known yet, and their hours worth too few independent
    // ones to measure the spread by: no bound, no time and no "never" extrapolated from so few; said by
    // the pair, not again by the order. The same at a tenth's wander, whose three days once gave bounds
    // of 300 ms and more; a fortnight of those, by days, gives bounds near what is alike and the time
    // to settle, for the true reason.
    for (const double wander : {0.25, 0.1})
        for (unsigned seed = 1; seed <= 6; ++seed) {
            LineShape a = Line(3, 60, 2 * seed), b = Line(3, 60, 2 * seed + 1);
            a.wander = b.wander = wander;
            const std::string what = "wander " + std::to_string(wander) + ", seed " + std::to_string(seed);
            found = Of({a, b});
            EXPECT_FALSE(OfKind<OrderFinding>(found).at(0).thin) << what;
            EXPECT_TRUE(OfKind<AlikeFinding>(found).empty()) << what;
            const std::vector<UnknownFinding> unknown = OfKind<UnknownFinding>(found);
            ASSERT_EQ(unknown.size(), 1u) << what;
            const Unsettled& u = unknown[0].unsettled;
            EXPECT_TRUE(!u.withinMs || *u.withinMs <= 60) << what << ": " << *u.withinMs << " ms";
            EXPECT_TRUE(u.settles) << what;
            const FindingWords words = WordsOf(unknown[0], names);
            EXPECT_EQ(words.sentence.find(u8"这样的日志再记下去也分不出它们"), std::string::npos) << words.sentence;
            EXPECT_EQ(words.sentence.find(u8"同时探测的时间太短"), std::string::npos) << "they shared every hour: " << words.sentence;
            if (!u.withinMs) {
                EXPECT_EQ(u.moreSeconds, 0) << what;
                EXPECT_NE(words.sentence.find(u8"还分不出：接收数据延时可能相差多少还估不出（延时时高时低，相邻的小时彼此相关，折算成独立的小时还不到 "),
                          std::string::npos)
                    << words.sentence;
            }
        }
    for (unsigned seed = 1; seed <= 6; ++seed) {
        LineShape a = Line(14, 60, 2 * seed), b = Line(14, 60, 2 * seed + 1);
        a.wander = b.wander = 0.1;
        found = Of({a, b});
        for (const UnknownFinding& u : OfKind<UnknownFinding>(found)) {
            const std::string words = WordsOf(u, names).sentence;
            EXPECT_TRUE(u.unsettled.settles) << words;
            if (u.unsettled.withinMs) {
                EXPECT_LE(*u.unsettled.withinMs, 2 * kAlikeMs) << words;
                EXPECT_NE(words.find(u8"（相近要求不超过 "), std::string::npos) << words;
            }
            EXPECT_EQ(words.find(u8"整天还太少）"), std::string::npos) << "of enough days to measure by: " << words;
        }
    }
}

TEST(Findings, ALinesFailureShareIsOneFigureInEveryTitle)
{
    // Three lines of one speed failing 0, 0.4 and 1 %: the middle one is behind the first on its failures,
    // its share in its own place's words, in the sentence of the pair and in the last one's place where
    // that names it, cut up in all of them.
    const std::vector<std::string> names = {u8"线路A", u8"线路B", u8"线路C"};
    const auto after = [](const std::string& words, const std::string& mark) {
        const size_t at = words.find(mark);
        return at == std::string::npos ? std::string() : words.substr(at + mark.size(), 4);
    };
    for (unsigned seed = 1; seed <= 3; ++seed) {
        LineShape a = Line(7, 60, 3 * seed), b = Line(7, 60, 3 * seed + 1), c = Line(7, 60, 3 * seed + 2);
        b.lossPercent = 0.4;
        c.lossPercent = 1;
        const std::vector<Finding> found = Of({a, b, c});
        std::vector<std::string> shares;
        for (const RankFinding& r : OfKind<RankFinding>(found)) {
            const std::string words = WordsOf(r, names).sentence;
            if (r.line == 1)
                shares.push_back(after(words, u8"失败 "));
            // The last one's place, where its failures put it there, names the middle one's share too.
            if (r.line == 2 && words.find(u8"时失败 ") != std::string::npos && !after(words, u8"（线路B ").empty())
                shares.push_back(after(words, u8"（线路B "));
        }
        for (const BetterFinding& f : OfKind<BetterFinding>(found))
            if (f.better == 0 && f.worse == 1)
                shares.push_back(after(WordsOf(f, names).sentence, u8" 对 "));
        ASSERT_GE(shares.size(), 2u) << "seed " << seed << "\n" << Said(found, names);
        for (const std::string& s : shares)
            EXPECT_EQ(s, shares[0]) << "seed " << seed << "\n" << Said(found, names);
        EXPECT_FALSE(shares[0].empty()) << "seed " << seed << "\n" << Said(found, names);
    }
}

TEST(Findings, LinesOfOneDelayOpenOnlyInTheirFailures)
{
    // Two hours at a probe a second, the same speed, one line down two minutes: the delay is alike (the
    // same pair without the outage reads 相近), so what is open is the failures, with both shares, and no
    // more time is offered that could not settle them.
    const std::vector<std::string> names = {u8"甲", u8"乙"};
    LineShape a = Line(0, 60, 1), b = Line(0, 60, 2);
    a.seconds = b.seconds = 2 * kHourSeconds;
    EXPECT_EQ(OfKind<AlikeFinding>(Of({a, b})).size(), 1u) << Said(Of({a, b}), names);
    b.downAt = kHourSeconds;
    b.downFor = 120;
    const std::vector<Finding> found = Of({a, b});
    const std::vector<UnknownFinding> unknown = OfKind<UnknownFinding>(found);
    ASSERT_EQ(unknown.size(), 1u) << Said(found, names);
    const std::string words = WordsOf(unknown[0], names).sentence;
    EXPECT_NE(words.find(u8"：接收数据延时相差不超过 1 ms，还分不出的是失败（甲 0.00 %，乙 1.67 %）。"), std::string::npos) << words;
    EXPECT_EQ(words.find(u8"约需再多"), std::string::npos) << words;
    EXPECT_EQ(words.find(u8"同时探测的时间太短"), std::string::npos) << words;
    EXPECT_EQ(words.find(u8"再记下去"), std::string::npos) << words;
    // The two share a place; the one graded better is listed first, whichever was given first.
    for (const bool downFirst : {false, true}) {
        const std::vector<Finding> given = downFirst ? Of({b, a}) : Of({a, b});
        const size_t clean = downFirst ? 1 : 0, down = 1 - clean;
        const OrderFinding order = OfKind<OrderFinding>(given).at(0);
        ASSERT_EQ(order.tiers.size(), 1u) << Said(given, names);
        EXPECT_EQ(order.tiers[0], (std::vector<size_t>{clean, down})) << Said(given, names);
    }
}

TEST(Findings, AClockSetBack)
{
    // Two days of probes 10 s apart, the clock set back an hour at 0:00 of the second: its stamps repeat
    // 23:00 to 0:00 of the first day. Read newest first, whole or in parts that meet anywhere.
    const int64_t start = KnownLinesStart(), back = SecondsOf({2026, 12, 2, 0, 0, 0});
    std::vector<LogEntry> entries;
    for (int64_t real = start + 2 * kDaySeconds - 10; real >= start; real -= 10)
        entries.push_back({real >= back ? real - kHourSeconds : real, {ResultFields::kSuccess, 5, 60, 38}});
    const size_t atBack = static_cast<size_t>((start + 2 * kDaySeconds - back) / 10);
    for (const size_t cut : {size_t{0}, atBack - 1, atBack, atBack + 1, size_t{1000}}) {
        std::vector<std::unique_ptr<LogStats>> lines;
        lines.push_back(std::make_unique<LogStats>(60, kOutageSeconds));
        LogStats older(60, kOutageSeconds);
        for (size_t i = 0; i < entries.size(); ++i)
            (i < cut ? *lines[0] : older).Add(entries[i]);
        lines[0]->JoinOlder(older);
        lines[0]->Finish();
        const std::vector<Finding> found = FindingsOf(Pointers(lines));
        const std::vector<ClockFinding> clock = OfKind<ClockFinding>(found);
        ASSERT_EQ(clock.size(), 1u) << "parts meeting after " << cut;
        EXPECT_EQ(WordsOf(clock[0], {u8"线路Q"}).sentence, u8"线路Q 的时钟在12月2日0时回拨了 1 小时。") << cut;
        const std::vector<TooLittleFinding> little = OfKind<TooLittleFinding>(found);
        ASSERT_EQ(little.size(), 1u);
        EXPECT_EQ(little[0].seconds, 2 * kDaySeconds - 20) << "the time it probed, not its first stamp to its last; " << cut;
    }
    // Its near miss: stamps that repeat but never go up, as two probes in one second.
    auto same = std::make_unique<LogStats>(60, kOutageSeconds);
    for (int64_t t = start + kDaySeconds; t >= start; t -= 10)
        for (int k = 0; k < 2; ++k)
            same->Add({t, {ResultFields::kSuccess, 5, 60, 38}});
    same->Finish();
    std::vector<std::unique_ptr<LogStats>> one;
    one.push_back(std::move(same));
    EXPECT_TRUE(OfKind<ClockFinding>(FindingsOf(Pointers(one))).empty());
}

TEST(Findings, FailuresThatComeAndGoAreOneOutageOfTheirOwnKind)
{
    const int64_t start = SecondsOf({2026, 12, 4, 9, 0, 0});
    std::mt19937 draw(7);
    std::vector<bool> half(3 * 3600), third(3 * 3600), scattered(3 * 3600);
    for (size_t s = 0; s < half.size(); ++s) {
        half[s] = std::bernoulli_distribution(0.5)(draw);
        third[s] = std::bernoulli_distribution(1.0 / 3)(draw);
        scattered[s] = std::bernoulli_distribution(0.03)(draw);
    }
    const auto hour = [](int64_t s) { return s >= 3600 && s < 7200; };
    const struct {
        const char* what;
        std::function<bool(int64_t)> fails;
        bool found;
    } cases[] = {
        {"20 s of every 30 s for an hour", [&](int64_t s) { return hour(s) && s % 30 < 20; }, true},
        {"half the probes at random for an hour", [&](int64_t s) { return hour(s) && half[s]; }, true},
        {"a third at random for an hour", [&](int64_t s) { return hour(s) && third[s]; }, true},
        {"3 % at random all the time", [&](int64_t s) { return scattered[s]; }, false},
        {"down ten minutes in a row", [&](int64_t s) { return s >= 3600 && s < 4200; }, false},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<LogStats>> lines;
        // Three hours a probe a second from 9:00.
        lines.push_back(LineOf(start, 3 * 3600, 1, [](int64_t) { return true; }, c.fails));
        const std::vector<IntermittentStretch> found = IntermittentOf(*lines[0]);
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << c.what;
        const std::vector<Finding> findings = FindingsOf(Pointers(lines));
        const GradeFinding grade = OfKind<GradeFinding>(findings).at(0);
        if (!c.found) {
            EXPECT_FALSE(grade.own.intermittent) << c.what;
            continue;
        }
        EXPECT_LE(std::abs(found[0].from - (start + 3600)), 120) << c.what;
        EXPECT_LE(std::abs(found[0].seconds - 3600), 360) << c.what;
        // The worst outage, by the time it cost; the line's longest is not one of its chance runs.
        const WorstOutageFinding worst = OfKind<WorstOutageFinding>(findings).at(0);
        ASSERT_TRUE(worst.intermittent) << c.what;
        EXPECT_EQ(worst.intermittent->from, found[0].from) << c.what;
        ASSERT_TRUE(grade.own.intermittent) << c.what;
        EXPECT_TRUE(!grade.own.longest || grade.own.longest->from < found[0].from ||
                    grade.own.longest->from >= found[0].from + found[0].seconds)
            << c.what;
        EXPECT_NE(WordsOf(worst, {u8"线路A"}).sentence.find(u8"时断时续 1小时"), std::string::npos) << WordsOf(worst, {u8"线路A"}).sentence;
    }
    EXPECT_EQ(IntermittentInWords({start, 3600, 3600, 2400}), u8"时断时续 1小时，失败 67 %");
}

TEST(Findings, AnHourAllLinesSharedLeavesEachLinesOwnRecordAsWithoutIt)
{
    // Three lines a day at a probe every ten seconds: A and C down from 14:00 for an hour, B for an hour
    // and a half, A also three minutes of its own from 18:00. Against the same logs without a probe in
    // that hour: each line's own probes, failures, lost time and longest stretch are the same.
    const int64_t day = SecondsOf({2026, 12, 4, 0, 0, 0}), shared = 14 * 3600;
    const auto in = [](int64_t s, int64_t from, int64_t seconds) { return s >= from && s < from + seconds; };
    const int64_t downFor[] = {3600, 5400, 3600};
    std::vector<OwnRecord> records[2];
    for (const bool probedThen : {true, false}) {
        std::vector<std::unique_ptr<LogStats>> lines;
        for (size_t i = 0; i < 3; ++i)
            lines.push_back(LineOf(
                day, kDaySeconds, 10, [&](int64_t s) { return probedThen || !in(s, shared, 3600); },
                [&](int64_t s) { return in(s, shared, downFor[i]) || (i == 0 && in(s, 18 * 3600, 180)); }));
        const std::vector<Finding> found = FindingsOf(Pointers(lines));
        const std::vector<TogetherFinding> together = OfKind<TogetherFinding>(found);
        ASSERT_EQ(together.size(), probedThen ? 1u : 0u);
        if (probedThen) {
            EXPECT_EQ(together[0].from, day + shared);
            EXPECT_EQ(together[0].seconds, 3600);
        }
        for (const GradeFinding& g : OfKind<GradeFinding>(found))
            records[probedThen].push_back(g.own);
    }
    ASSERT_EQ(records[0].size(), 3u);
    ASSERT_EQ(records[1].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const OwnRecord &with = records[1][i], &without = records[0][i];
        EXPECT_EQ(with.probes, without.probes) << "line " << i;
        EXPECT_EQ(with.failed, without.failed) << "line " << i;
        EXPECT_EQ(with.lostSeconds, without.lostSeconds) << "line " << i;
        EXPECT_DOUBLE_EQ(with.AvailabilityPercent(), without.AvailabilityPercent()) << "line " << i;
        ASSERT_EQ(with.longest.has_value(), without.longest.has_value()) << "line " << i;
        if (with.longest) {
            EXPECT_EQ(with.longest->from, without.longest->from) << "line " << i;
            EXPECT_EQ(with.longest->Seconds(), without.longest->Seconds()) << "line " << i;
        }
    }
    EXPECT_EQ(records[1][0].lostSeconds, 180);
    EXPECT_EQ(records[1][1].lostSeconds, 1800) << "the half hour B was down past the shared hour is its own";
    EXPECT_EQ(records[1][2].failed, 0);
}

TEST(Findings, TheComparisonsCountALinesOwnFailuresNotAnHourAllLinesShared)
{
    // A week at a probe every ten seconds: 快 and 漏 at 60 ms, 慢 at 120 ms and twice that from 20 to 23
    // o'clock, 漏 failing one probe in a hundred of its own; all three down the same hour of the third day. Every sentence of the
    // comparisons says what the same logs without a probe in that hour say, and each failure share
    // said is the line's own, as its availability is.
    const std::vector<std::string> names = {u8"快", u8"慢", u8"漏"};
    const int64_t start = SecondsOf({2026, 12, 1, 0, 0, 0}), shared = 2 * kDaySeconds + 14 * kHourSeconds;
    const int32_t baseMs[] = {60, 120, 60};
    std::string said[2];
    for (const bool probedThen : {true, false}) {
        std::vector<std::unique_ptr<LogStats>> lines;
        for (size_t line = 0; line < 3; ++line) {
            auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
            for (int64_t s = 7 * kDaySeconds - 10; s >= 0; s -= 10) {
                const bool inShared = s >= shared && s < shared + kHourSeconds;
                if (inShared && !probedThen)
                    continue;
                ResultFields r;
                if (!inShared && !(line == 2 && (s / 10 * 7919) % 100 == 0))
                    r = {ResultFields::kSuccess, 20,
                         static_cast<int32_t>(baseMs[line] * (line == 1 && s % kDaySeconds >= 20 * kHourSeconds &&
                                                                      s % kDaySeconds < 23 * kHourSeconds ? 2 : 1) +
                                              (s / 10 * 7 + line) % 5),
                         38};
                stats->Add({start + s, r});
            }
            stats->Finish();
            lines.push_back(std::move(stats));
        }
        const std::vector<Finding> found = FindingsOf(Pointers(lines));
        ASSERT_EQ(OfKind<TogetherFinding>(found).size(), probedThen ? 1u : 0u);
        ASSERT_EQ(OfKind<SlowHoursFinding>(found).size(), 1u);
        std::vector<double> ownFailed(3);
        for (const GradeFinding& g : OfKind<GradeFinding>(found))
            ownFailed[g.line] = 100 - g.own.AvailabilityPercent();
        for (const BetterFinding& b : OfKind<BetterFinding>(found)) {
            EXPECT_NEAR(b.failedPercent, ownFailed[b.better], 1e-9) << probedThen;
            EXPECT_NEAR(b.otherFailedPercent, ownFailed[b.worse], 1e-9) << probedThen;
        }
        for (const Finding& f : found)
            if (!std::holds_alternative<TogetherFinding>(f) && !std::holds_alternative<TooLittleFinding>(f))
                said[probedThen] += WordsOf(f, names).sentence + "\n";
    }
    EXPECT_EQ(said[1], said[0]);
}

// Every rule of the findings at the edges of its thresholds: each case is
// built from the named constant the rule uses, one just inside it and one just
// outside, on lines of exact figures (no noise), so a rule that drifts from its
// constant turns this red; and the words the page explains the rules in name
// the thresholds users are told, so a constant that drifts turns it red too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/findings/finding_words.h"
#include "report/findings/findings.h"
#include "report/findings/pairs.h"
#include "report/findings/rules.h"
#include "report/findings/statistics.h"
#include "tests/support/known_lines.h"

namespace {

// A line of whole days of probes step seconds apart, each probe as result gives it (newest first).
std::unique_ptr<LogStats> Exact(int days, int64_t step, const std::function<ResultFields(int day, int64_t ofDay, int64_t i)>& result)
{
    auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
    const int64_t start = KnownLinesStart();
    for (int64_t t = start + days * kDaySeconds - step; t >= start; t -= step)
        stats->Add({t, result(static_cast<int>((t - start) / kDaySeconds), (t - start) % kDaySeconds, (t - start) / step)});
    stats->Finish();
    return stats;
}

ResultFields Answer(int32_t receiveMs)
{
    return {ResultFields::kSuccess, 5, receiveMs, 38};
}

std::unique_ptr<LogStats> Steady(int days, int32_t receiveMs)
{
    return Exact(days, 60, [=](int, int64_t, int64_t) { return Answer(receiveMs); });
}

std::vector<Finding> Of(const std::vector<std::unique_ptr<LogStats>>& lines)
{
    return FindingsOf(Pointers(lines));
}

std::vector<Finding> Of(std::unique_ptr<LogStats> a, std::unique_ptr<LogStats> b = nullptr)
{
    std::vector<std::unique_ptr<LogStats>> lines;
    lines.push_back(std::move(a));
    if (b)
        lines.push_back(std::move(b));
    return Of(lines);
}

bool Ranked(const std::vector<Finding>& findings)
{
    for (const RankFinding& r : OfKind<RankFinding>(findings))
        if (r.rank != 1)
            return true;
    return false;
}

int GradeOf(const std::vector<Finding>& findings)
{
    return OfKind<GradeFinding>(findings).at(0).grade;
}

} // namespace

TEST(FindingEdges, TheGradesScalesAtEachBound)
{
    for (size_t i = 0; i < std::size(kAvailabilityBounds); ++i) {
        // 1000 probes a second apart: a bound of one decimal is a whole number of failures.
        const int64_t failing = std::llround((100 - kAvailabilityBounds[i]) * 10);
        for (const int64_t more : {0, 1}) {
            auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
            for (int64_t n = 999; n >= 0; --n)
                stats->Add({KnownLinesStart() + n, n < failing + more ? ResultFields{} : Answer(10)});
            stats->Finish();
            EXPECT_EQ(GradeOf(Of(std::move(stats))), more == 0 ? 5 - static_cast<int>(i) : 4 - static_cast<int>(i))
                << failing + more << " of 1000 failed, against " << kAvailabilityBounds[i] << " %";
        }
    }
    for (size_t i = 0; i < std::size(kMedianBounds); ++i)
        for (const int32_t at : {kMedianBounds[i] - 1, kMedianBounds[i]})
            EXPECT_EQ(GradeOf(Of(Steady(1, at))), at < kMedianBounds[i] ? 5 - static_cast<int>(i) : 4 - static_cast<int>(i))
                << "a receive median of " << at << " ms";
    for (size_t i = 0; i < std::size(kJitterBounds); ++i)
        for (const int32_t jitter : {kJitterBounds[i] - 1, kJitterBounds[i]}) {
            // Times that alternate by the jitter, their median the lower of the two.
            const auto found = Of(Exact(1, 60, [=](int, int64_t, int64_t n) { return Answer(10 + (n % 2) * jitter); }));
            EXPECT_EQ(OfKind<GradeFinding>(found).at(0).jitter, jitter);
            EXPECT_EQ(GradeOf(found), jitter < kJitterBounds[i] ? 5 - static_cast<int>(i) : 4 - static_cast<int>(i))
                << "a jitter of " << jitter << " ms";
        }
}

TEST(FindingEdges, TheGradesFigureIsNeverShownPastTheBoundItMissed)
{
    // 100000 probes: 4 failures in 100000 short of each bound, as 99.896 % is of 99.9 %, and at it.
    for (size_t i = 0; i < std::size(kAvailabilityBounds); ++i)
        for (const int64_t shortBy : {4, 0}) {
            const int64_t failing = std::llround((100 - kAvailabilityBounds[i]) * 1000) + shortBy;
            auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
            for (int64_t n = 99999; n >= 0; --n)
                stats->Add({KnownLinesStart() + n, n % 1000 < failing / 100 || (n % 1000 == 999 && n / 1000 < failing % 100)
                                                       ? ResultFields{} : Answer(10)});
            stats->Finish();
            ASSERT_EQ(stats->Counts().Failed(), failing);
            const std::vector<Finding> found = Of(std::move(stats));
            const GradeFinding grade = OfKind<GradeFinding>(found).at(0);
            EXPECT_EQ(grade.grade, shortBy ? 4 - static_cast<int>(i) : 5 - static_cast<int>(i)) << failing;
            char shown[32];
            snprintf(shown, sizeof(shown), u8"可用率 %.2f %%", kAvailabilityBounds[i] - (shortBy ? 0.01 : 0));
            const std::string sentence = WordsOf(grade, {"A"}).sentence;
            EXPECT_NE(sentence.find(shown), std::string::npos) << sentence << "\n  does not say " << shown;
        }
}

TEST(FindingEdges, TheSignificanceOfTwoLinesOverDays)
{
    // Two lines over enough whole days to be compared by days: one line wins all of them, or all
    // but one; the exact p of those counts lies on either side of the family's strictest bound.
    const int days = 12;
    for (const int losses : {0, 1}) {
        const double p = SignTestP(days - losses, losses);
        const bool holds = p < kSignificance / 2; // two tests, latency and failures, in the family
        const auto found = Of(Steady(days, 60), Exact(days, 60, [=](int day, int64_t, int64_t) {
                                  return Answer(day < losses ? 40 : 80);
                              }));
        EXPECT_EQ(Ranked(found), holds) << days - losses << " days of " << days << ": p = " << p;
        if (holds) {
            const BetterFinding b = OfKind<BetterFinding>(found).at(0);
            EXPECT_TRUE(b.units.byDays);
            EXPECT_EQ(b.wins, days - losses);
        }
    }
    EXPECT_LT(SignTestP(12, 0), kSignificance / 2);
    EXPECT_GT(SignTestP(11, 1), kSignificance / 2);
}

TEST(FindingEdges, TheDaysAComparisonNeeds)
{
    // Days where every one of them won would hold in the family; clock hours where fewer would not.
    int64_t toHold = 1;
    while (SignTestP(toHold, 0) >= kSignificance / 2)
        ++toHold;
    for (const int64_t days : {toHold - 1, toHold}) {
        const auto found = Of(Steady(static_cast<int>(days), 60), Steady(static_cast<int>(days), 90));
        const BetterFinding b = OfKind<BetterFinding>(found).at(0);
        EXPECT_EQ(b.units.byDays, days >= toHold) << days << " days";
    }
}

TEST(FindingEdges, DaysAreComparedOnlyWhereBothLinesProbedThemWhole)
{
    // One day fewer than a comparison by days needs, whole in both lines, and a day before them that
    // one line probed from noon on: that half day is no day of comparison, so the lines are compared
    // by clock hours, the half day's among them.
    int64_t toHold = 1;
    while (SignTestP(toHold, 0) >= kSignificance / 2)
        ++toHold;
    const int64_t start = KnownLinesStart(), end = start + toHold * kDaySeconds;
    const auto line = [=](int64_t from, int32_t ms) {
        auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
        for (int64_t t = end - 60; t >= from; t -= 60)
            stats->Add({t, Answer(ms)});
        stats->Finish();
        return stats;
    };
    for (const bool firstFromNoon : {false, true}) {
        const int64_t noon = start + kDaySeconds / 2;
        const auto found = Of(line(firstFromNoon ? noon : start, 60), line(firstFromNoon ? start : noon, 84));
        const auto better = OfKind<BetterFinding>(found);
        ASSERT_EQ(better.size(), 1u) << (firstFromNoon ? "the first line" : "the second line") << " from noon";
        EXPECT_FALSE(better[0].units.byDays) << (firstFromNoon ? "the first line" : "the second line") << " from noon";
        EXPECT_EQ(better[0].units.count, (toHold - 1) * kDayHours + kDayHours / 2);
    }
}

TEST(FindingEdges, WhatAUnitAndAWholeDayHold)
{
    // Clock hours of kAnsweredPerUnit answers are units of comparison; one failure in each and they are not.
    const int64_t step = kHourSeconds / kAnsweredPerUnit;
    for (const bool oneFails : {false, true}) {
        const auto line = [=](int32_t ms) {
            return Exact(3, step, [=](int, int64_t ofDay, int64_t) {
                return oneFails && ofDay % kHourSeconds == 0 ? ResultFields{} : Answer(ms);
            });
        };
        EXPECT_EQ(Ranked(Of(line(60), line(84))), !oneFails) << (oneFails ? "19 answers an hour" : "20 answers an hour");
    }
    // A day is whole with probes in kWholeDayHours of its hours; the hours without are hours the log has no line of.
    for (const int hours : {kWholeDayHours, kWholeDayHours - 1}) {
        auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
        const int64_t start = KnownLinesStart();
        for (int64_t t = start + kDaysForTrend * kDaySeconds - 60; t >= start; t -= 60)
            if ((t - start) % kDaySeconds / kHourSeconds < hours)
                stats->Add({t, Answer(60)});
        stats->Finish();
        const auto little = OfKind<TooLittleFinding>(Of(std::move(stats)));
        EXPECT_EQ(little.empty(), hours >= kWholeDayHours) << "probes in " << hours << " hours a day";
    }
}

TEST(FindingEdges, ADifferenceThatMatters)
{
    // Three days of steady lines: clock hours, each a unit; the ratio and the margin of the medians.
    const int32_t larger = 200;
    const int32_t byPercent = static_cast<int32_t>(larger * kLatencyMattersPercent / 100);
    const int32_t small = 40; // where the margin in ms binds before the per cent does
    const struct {
        int32_t a, b;
        bool matters;
    } cases[] = {
        {larger - byPercent, larger, true},
        {larger - byPercent + 1, larger, false},
        {small, small + kLatencyMattersMs, true},
        {small, small + kLatencyMattersMs - 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ranked(Of(Steady(3, c.a), Steady(3, c.b))), c.matters) << c.a << " ms against " << c.b << " ms";
}

TEST(FindingEdges, SlowHoursAtTheirRatioMarginAndShareOfDays)
{
    const int days = 10;
    // An hour of the evening at some receive time on slowDays of the days, a little slower on the rest.
    const auto line = [&](int32_t base, int32_t slow, int32_t otherwise, int slowDays) {
        return Exact(days, 60, [=](int day, int64_t ofDay, int64_t) {
            return Answer(ofDay / kHourSeconds == 20 ? (day < slowDays ? slow : otherwise) : base);
        });
    };
    const int32_t base = 100;
    const int32_t atRatio = static_cast<int32_t>(base * kSlowerRatio.num / kSlowerRatio.den);
    const int64_t slowDays = (kSlowDaysPercent * days + 99) / 100; // the fewest days of the share
    const struct {
        const char* what;
        int32_t base, slow, otherwise;
        int64_t slowDays;
        bool slowHour;
    } cases[] = {
        {"at the ratio", base, atRatio, base, days, true},
        {"just under it", base, atRatio - 1, base, days, false},
        {"at the margin", 20, 20 + kSlowerMs, 20, days, true},
        {"just under it", 20, 20 + kSlowerMs - 1, 20, days, false},
        {"on the share of days", base, 2 * base, atRatio - 5, slowDays, true},
        {"on a day fewer", base, 2 * base, atRatio - 5, slowDays - 1, false},
    };
    for (const auto& c : cases) {
        const auto found = Of(line(c.base, c.slow, c.otherwise, static_cast<int>(c.slowDays)));
        const auto slow = OfKind<SlowHoursFinding>(found);
        EXPECT_EQ(slow.size(), c.slowHour ? 1u : 0u) << c.what;
        if (c.slowHour && !slow.empty()) {
            EXPECT_EQ(slow[0].span.fromHour, 20);
        }
    }
    // Failing: its share of all probes at the floor, or under it.
    const int64_t step = 4; // 900 probes an hour: a failure is 1/9 of a per cent
    const int64_t atFloor = std::llround(kFailingPercent * 9);
    for (const int64_t failures : {atFloor, atFloor - 1}) {
        const auto found = Of(Exact(days, step, [=](int, int64_t ofDay, int64_t) {
            return ofDay / kHourSeconds == 3 && ofDay % kHourSeconds < failures * step ? ResultFields{} : Answer(base);
        }));
        EXPECT_EQ(OfKind<SlowHoursFinding>(found).size(), failures >= atFloor ? 1u : 0u) << failures << " failures an hour";
    }
    // Too few whole days for a daily pattern at all.
    for (const int64_t d : {kDaysForDailyPatterns - 1, kDaysForDailyPatterns}) {
        const auto found = Of(Exact(static_cast<int>(d), 60, [=](int, int64_t ofDay, int64_t) {
            return Answer(ofDay / kHourSeconds == 20 ? 2 * base : base);
        }));
        EXPECT_EQ(OfKind<SlowHoursFinding>(found).size(), d >= kDaysForDailyPatterns ? 1u : 0u) << d << " days";
    }
}

TEST(FindingEdges, BetterHoursAtTheirRatioMarginAndShareOfDays)
{
    const int days = 10;
    const int32_t base = 100;
    const int32_t atRatio = static_cast<int32_t>(base * kSlowerRatio.num / kSlowerRatio.den);
    const int64_t heldDays = (kSlowDaysPercent * days + 99) / 100;
    const struct {
        const char* what;
        int32_t slow, otherwise;
        int64_t slowDays;
        bool better;
    } cases[] = {
        {"at the ratio", atRatio, base, days, true},
        {"just under it", atRatio - 1, base, days, false},
        {"on the share of days", 2 * base, atRatio - 5, heldDays, true},
        {"on a day fewer", 2 * base, atRatio - 5, heldDays - 1, false},
    };
    for (const auto& c : cases)
        for (const bool slowFirst : {false, true}) {
            auto slow = Exact(days, 60, [=](int day, int64_t ofDay, int64_t) {
                return Answer(ofDay / kHourSeconds == 21 ? (day < c.slowDays ? c.slow : c.otherwise) : base);
            });
            const auto found = slowFirst ? Of(std::move(slow), Steady(days, base)) : Of(Steady(days, base), std::move(slow));
            const auto better = OfKind<BetterHoursFinding>(found);
            EXPECT_EQ(better.size(), c.better ? 1u : 0u) << c.what << (slowFirst ? ", the slow line first" : "");
            if (c.better && !better.empty()) {
                EXPECT_EQ(better[0].better, slowFirst ? 1u : 0u);
                EXPECT_EQ(better[0].span.fromHour, 21);
                EXPECT_EQ(better[0].span.toHour, 22);
            }
        }
}

TEST(FindingEdges, BetterHoursStandOutFromTheRestOfTheirDay)
{
    // One line slower than the other all day, and slower still in hour 21: that hour's own gap beyond
    // the rest of the day's at the ratio and the margin, or just under each. LogRatio compares ms + 1.
    const int days = 10;
    const struct {
        const char* what;
        int32_t otherwise, other, hour; // the slower line's rest of the day and hour 21, the other line's every hour
        bool better;
    } cases[] = {
        {"at the ratio", 139, 99, static_cast<int32_t>(140 * kStandOutRatio.num / kStandOutRatio.den - 1), true},
        {"just under it", 139, 99, static_cast<int32_t>(140 * kStandOutRatio.num / kStandOutRatio.den - 2), false},
        {"at the margin", 24, 19, 24 + kStandOutMs, true},
        {"just under it", 24, 19, 24 + kStandOutMs - 1, false},
        {"the hour's gap no more than the day's", 139, 99, 139, false},
    };
    for (const auto& c : cases) {
        auto slow = Exact(days, 60, [=](int, int64_t ofDay, int64_t) {
            return Answer(ofDay / kHourSeconds == 21 ? c.hour : c.otherwise);
        });
        const auto better = OfKind<BetterHoursFinding>(Of(Steady(days, c.other), std::move(slow)));
        EXPECT_EQ(better.size(), c.better ? 1u : 0u) << c.what << ": " << c.hour << " ms against " << c.other;
    }
    // The same days' gaps, all alike to the ms, do not hold by their sameness where they are as small as the rounding.
    EXPECT_EQ(TTestP({0.015, 0.015, 0.015}), 0);
    EXPECT_GT(TTestP({0.015, 0.015, 0.015}, RoundingSd(60, 84)), kSignificance);
    EXPECT_LT(TTestP({0.3, 0.3, 0.3}, RoundingSd(60, 84)), kSignificance);
}

// An answer about a day's median: of every four clock hours two at it, one above and one below, so
// the day's median is the median and its hours vary one from the next as a line's do that carries
// nothing from hour to hour, and the days count as independent.
ResultFields AboutTheDay(int32_t median, int64_t ofDay)
{
    constexpr int32_t kApart = 100;
    const int64_t hour = ofDay / kHourSeconds % 4;
    return Answer(median + (hour == 2 ? kApart : hour == 3 ? -kApart : 0));
}

TEST(FindingEdges, ATrendAtItsChangeAndItsDays)
{
    // Daily medians on a straight line, every day on it, so each case's Mann–Kendall p is as small as
    // its days allow and the change alone decides: from a first day of 100 ms for each day after it,
    // kTrendChangePercent ms a day is a change at the bound, a millisecond a day less just under it.
    const struct {
        int64_t days;
        int32_t perDay;
        bool trend;
    } cases[] = {
        {kDaysForTrend, kTrendChangePercent, true},
        {kDaysForTrend, kTrendChangePercent - 1, false},
        {kDaysForTrend - 1, kTrendChangePercent, false},
    };
    for (const auto& c : cases) {
        const int32_t first = static_cast<int32_t>(100 * (c.days - 1));
        const auto found = Of(Exact(static_cast<int>(c.days), 60, [=](int day, int64_t ofDay, int64_t) {
            return AboutTheDay(first + c.perDay * day, ofDay);
        }));
        const std::vector<TrendFinding> trends = OfKind<TrendFinding>(found);
        EXPECT_EQ(trends.size(), c.trend ? 1u : 0u) << c.days << " days from " << first << " ms, " << c.perDay
                                                    << " ms a day more";
        // The figures the words give show the change the rule found, not less.
        if (!trends.empty()) {
            EXPECT_GE(100 * (trends[0].toMs - trends[0].fromMs), kTrendChangePercent * trends[0].fromMs);
        }
    }
    // Whole-millisecond daily medians tie: a week rising two days at a time holds at p = 0.0082 with the
    // ties taken out of the variance as they must be, and would not at 0.0107 with them left in.
    const int32_t steps[] = {300, 360, 360, 420, 420, 480, 480};
    static_assert(static_cast<int64_t>(std::size(steps)) == kDaysForTrend, "a week of the fewest days a trend takes");
    EXPECT_EQ(OfKind<TrendFinding>(Of(Exact(kDaysForTrend, 60, [&](int day, int64_t ofDay, int64_t) {
                  return AboutTheDay(steps[day], ofDay);
              }))).size(), 1u);
}

TEST(FindingEdges, TrendsHeldInTheFamilyOfTheLines)
{
    // Seven days rising by 20 ms a day but for one swapped pair: a Mann–Kendall p of about 0.007, which
    // holds alone but not as the smaller of two lines' in their family; strictly rising, about 0.003, which does.
    const std::vector<int32_t> swapped = {300, 320, 360, 340, 380, 400, 420}, rising = {300, 320, 340, 360, 380, 400, 420};
    const auto line = [](std::vector<int32_t> medians) {
        return Exact(kDaysForTrend, 60,
                     [=](int day, int64_t ofDay, int64_t) { return AboutTheDay(medians[static_cast<size_t>(day)], ofDay); });
    };
    const auto p = [](const std::vector<int32_t>& v) { return MannKendallP(std::vector<double>(v.begin(), v.end())); };
    ASSERT_LT(p(swapped), kSignificance);
    ASSERT_GT(p(swapped), kSignificance / 2);
    ASSERT_LT(p(rising), kSignificance / 2);
    EXPECT_EQ(OfKind<TrendFinding>(Of(line(swapped))).size(), 1u) << "alone";
    EXPECT_EQ(OfKind<TrendFinding>(Of(line(swapped), Steady(kDaysForTrend, 300))).size(), 0u) << "beside a steady line";
    EXPECT_EQ(OfKind<TrendFinding>(Of(line(rising), Steady(kDaysForTrend, 300))).size(), 1u) << "strictly rising, beside it";
    // The same week whose hours hold each day's level all day: the hours carry it, so its days are
    // worth far fewer than seven, whatever the few days' own autocorrelation would say.
    EXPECT_EQ(OfKind<TrendFinding>(Of(Exact(kDaysForTrend, 60, [=](int day, int64_t, int64_t) {
                  return Answer(swapped[static_cast<size_t>(day)]);
              }))).size(), 0u) << "alone, of hours that carry the level";
}

TEST(FindingEdges, AChangeAtItsRatioMarginAndDays)
{
    // A week of exact medians that step at the start of a day: at the ratio, the margin and the days
    // after it, or just short of each.
    const int days = 7;
    const int64_t lastFrom = days - kDaysEachSideOfChange; // the latest day a change can start on
    const int32_t base = 100, atRatio = static_cast<int32_t>(base * kChangeRatio.num / kChangeRatio.den);
    const struct {
        const char* what;
        int32_t from, to;
        int64_t day;
        bool change;
    } cases[] = {
        {"at the ratio", base, atRatio, 4, true},
        {"just under it", base, atRatio - 1, 4, false},
        {"at the margin", 20, 20 + kChangeMs, 4, true},
        {"just under it", 20, 20 + kChangeMs - 1, 4, false},
        {"better, at the ratio", atRatio, base, 4, true},
        {"with the fewest days after it", base, 2 * base, lastFrom, true},
        {"with a day fewer", base, 2 * base, lastFrom + 1, false},
        {"with the fewest days before it", base, 2 * base, kDaysEachSideOfChange, true},
        {"with a day fewer", base, 2 * base, kDaysEachSideOfChange - 1, false},
    };
    // A step that came back on its last day did not stay, though its jump and its medians' ratio hold.
    const auto back = OfKind<ChangeFinding>(Of(Exact(days, 60, [=](int day, int64_t, int64_t) {
        return Answer(day >= 4 && day < days - 1 ? 2 * base : base);
    })));
    EXPECT_TRUE(back.empty()) << "back on its last day";
    // A day before the step a little past halfway (141.5 ms between 100 and 200, in logs): the days'
    // own hours, steady within each, leave a day's level a spread of about 1 % to stray by, so 143 ms
    // is within kChangeHeldErrors of it and 144 ms is not (nor, with one more error or one fewer,
    // would both be so).
    for (const auto& [past, change] : {std::pair<int32_t, bool>{143, true}, std::pair<int32_t, bool>{144, false}}) {
        const auto found = OfKind<ChangeFinding>(Of(Exact(days, 60, [=](int day, int64_t, int64_t) {
            return Answer(day == 2 ? past : day < 4 ? base : 2 * base);
        })));
        EXPECT_EQ(found.size(), change ? 1u : 0u) << "a day before at " << past << " ms";
    }
    for (const auto& c : cases) {
        const auto found = OfKind<ChangeFinding>(Of(Exact(days, 60, [=](int day, int64_t, int64_t) {
            return Answer(day < c.day ? c.from : c.to);
        })));
        ASSERT_EQ(found.size(), c.change ? 1u : 0u) << c.what << ": " << c.from << " to " << c.to << " ms from day " << c.day;
        if (c.change) {
            EXPECT_EQ(found[0].day, KnownLinesStart() + c.day * kDaySeconds) << c.what;
            EXPECT_EQ(found[0].fromMs, c.from) << c.what;
            EXPECT_EQ(found[0].toMs, c.to) << c.what;
        }
    }
}

TEST(FindingEdges, AChangesJumpIsPaidForByEveryDayThatCouldStartOne)
{
    // Hours that swing 10 % up and down from one to the next, and from the middle day on 1.52 times slower:
    // the jump into that day's first hour stands out from the hours' other changes at a p between 0.0011
    // and 0.005 (the swing alone fixes it). Over a week two days could start a change, and paid for by two
    // the jump holds; over two weeks nine could, and paid for by nine it does not: one jump among nine
    // tried stands out that far by chance. Twice as slow, it holds over two weeks too.
    const struct {
        int days;
        double ratio;
        bool change;
    } cases[] = {{7, 1.52, true}, {14, 1.52, false}, {14, 2.0, true}};
    for (const auto& c : cases) {
        const int64_t tried = c.days - 2 * kDaysEachSideOfChange + 1;
        const auto found = OfKind<ChangeFinding>(Of(Exact(c.days, 60, [=](int day, int64_t ofDay, int64_t) {
            const double level = day < c.days / 2 ? 100 : 100 * c.ratio;
            return Answer(static_cast<int32_t>(std::lround(level * std::exp(ofDay / kHourSeconds % 2 == 0 ? 0.1 : -0.1))));
        })));
        ASSERT_EQ(found.size(), c.change ? 1u : 0u) << c.ratio << " times slower after " << c.days / 2 << " of " << c.days
                                                    << " days, " << tried << " days tried";
        if (c.change) {
            EXPECT_EQ(found[0].day, KnownLinesStart() + c.days / 2 * kDaySeconds) << c.days << " days";
        }
    }
}

TEST(FindingEdges, AlikeWhereItsBoundIsWithinATenthOfTheLowerMedian)
{
    // Exact lines over three days, compared on their 72 hours: the bound is their gap and a little of
    // the rounding, up to the whole ms. At 100 ms the tenth binds (10 ms, above kAlikeMs), and a gap
    // of 10 ms is still short of what matters against the slower's 110 ms: not better, not alike.
    const int32_t base = 100, within = static_cast<int32_t>(kAlikePercent * base / 100);
    for (const int32_t gap : {within - 1, within}) {
        const auto found = Of(Steady(3, base), Steady(3, base + gap));
        EXPECT_TRUE(OfKind<BetterFinding>(found).empty()) << gap << " ms apart";
        if (gap + 1 <= within) {
            const AlikeFinding alike = OfKind<AlikeFinding>(found).at(0);
            ASSERT_TRUE(alike.withinMs.has_value());
            EXPECT_EQ(*alike.withinMs, gap + 1) << gap << " ms apart";
            EXPECT_TRUE(OfKind<UnknownFinding>(found).empty());
        } else {
            const UnknownFinding unknown = OfKind<UnknownFinding>(found).at(0);
            EXPECT_EQ(unknown.unsettled.withinMs, gap + 1) << gap << " ms apart";
            EXPECT_TRUE(OfKind<AlikeFinding>(found).empty());
        }
        EXPECT_FALSE(OfKind<OrderFinding>(found).at(0).thin) << "a pair of two says it itself";
    }
}

TEST(FindingEdges, ALineThatLostFarMoreTimeStandsBelowAtTheRulesEdges)
{
    // Two exact fortnights a probe a minute, alike but for one outage each at other times, all of one
    // grade (良): the line that lost kLostTimeRatio times the other's and kLostTimeMoreSeconds more stands
    // below it, a minute short of either and they share a place, as the tests cannot part them.
    const int64_t twice = kLostTimeRatio.num / kLostTimeRatio.den, more = kLostTimeMoreSeconds / kMinuteSeconds;
    const auto down = [](int64_t minutes, int day) {
        return Exact(14, 60, [=](int d, int64_t ofDay, int64_t) {
            return d == day && ofDay >= 3 * kHourSeconds && ofDay < 3 * kHourSeconds + minutes * kMinuteSeconds ? ResultFields{}
                                                                                                               : Answer(60);
        });
    };
    const struct {
        int64_t a, b; // the minutes each lost
        std::vector<int> ranks;
    } cases[] = {
        {40, 40 * twice, {1, 2}},
        {40, 40 * twice - 1, {1, 1}},
        {25, 25 + more, {1, 2}},
        {26, 25 + more, {1, 1}},
    };
    for (const auto& c : cases) {
        const auto found = Of(down(c.a, 3), down(c.b, 9));
        const std::vector<GradeFinding> grades = OfKind<GradeFinding>(found);
        EXPECT_EQ(grades.at(0).grade, grades.at(1).grade) << c.a << " and " << c.b << " minutes";
        EXPECT_EQ(grades.at(1).own.lostSeconds, c.b * kMinuteSeconds);
        EXPECT_EQ(Ranks(found, 2), c.ranks) << c.a << " and " << c.b << " minutes";
    }
}

TEST(FindingEdges, AShortTrialIsComparedByTheMinuteUpToItsHours)
{
    // Two exact lines a probe every 10 s, 40 and 60 ms: sharing a clock hour fewer than their tests
    // need all won they are compared minute by minute (six probes a minute, kAnsweredPerMinute at
    // least) and the order says for how long it holds; sharing as many as that, by the hour, as ever.
    const int64_t toHold = UnitsToHold(2);
    for (const int64_t hours : {toHold - 1, toHold}) {
        std::vector<std::unique_ptr<LogStats>> lines;
        for (const int32_t ms : {40, 60}) {
            auto stats = std::make_unique<LogStats>(10, kOutageSeconds);
            for (int64_t t = KnownLinesStart() + hours * kHourSeconds - 10; t >= KnownLinesStart(); t -= 10)
                stats->Add({t, Answer(ms)});
            stats->Finish();
            lines.push_back(std::move(stats));
        }
        const auto found = Of(lines);
        const std::vector<BetterFinding> better = OfKind<BetterFinding>(found);
        ASSERT_EQ(better.size(), 1u) << hours << " hours";
        const bool byMinutes = hours < toHold;
        EXPECT_EQ(better[0].units.width, byMinutes ? kMinuteSeconds : kHourSeconds) << hours << " hours";
        EXPECT_EQ(better[0].units.count, byMinutes ? hours * 60 : hours) << hours << " hours";
        EXPECT_EQ(OfKind<OrderFinding>(found).at(0).trialSeconds, byMinutes ? hours * kHourSeconds : 0) << hours << " hours";
    }
}

TEST(FindingEdges, AClockSetBackAtItsLeast)
{
    // Probes 10 s apart, newest first, the clock set back once at noon by as far as is said, or a second less;
    // and, later, eleven small steps back of 11 s each, met first, which must not crowd it out of the
    // few set-backs kept.
    for (const int64_t back : {kClockBackSeconds, kClockBackSeconds - 1}) {
        auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
        const int64_t noon = KnownLinesStart() + 12 * kHourSeconds;
        for (int64_t real = KnownLinesStart() + kDaySeconds - 10; real >= KnownLinesStart(); real -= 10) {
            const int64_t small = real > noon && real % kHourSeconds == 0 ? 11 : 0;
            stats->Add({real >= noon ? real - back + small : real, Answer(50)});
        }
        stats->Finish();
        const auto clock = OfKind<ClockFinding>(Of(std::move(stats)));
        ASSERT_EQ(clock.size(), back >= kClockBackSeconds ? 1u : 0u) << back << " s back";
        if (!clock.empty()) {
            EXPECT_EQ(clock[0].setBack.at, noon);
            EXPECT_EQ(clock[0].setBack.at - clock[0].setBack.to, back);
        }
    }
}

TEST(FindingEdges, TheWorstOutageAmongStretchesOfSeveralLines)
{
    // Stretches of failures of different lengths in two lines, one of them as long as the longest but of fewer
    // probes, one as long and of as many: the longest is chosen, then the one of more probes, then the line listed first.
    const auto line = [](std::vector<std::pair<int64_t, int64_t>> stretches, int64_t step) {
        return Exact(1, step, [=](int, int64_t ofDay, int64_t) {
            for (const auto& [from, length] : stretches)
                if (ofDay >= from && ofDay < from + length)
                    return ResultFields{};
            return Answer(50);
        });
    };
    // Stretches shorter than an outage, of one or two failed probes, are no outage: the worst is none of them.
    constexpr size_t kNone = SIZE_MAX;
    const struct {
        const char* what;
        std::vector<std::pair<int64_t, int64_t>> a, b;
        int64_t stepA, stepB;
        size_t worstLine;
        int64_t worstFrom;
    } cases[] = {
        {"the longest of several, in the second line", {{3600, 120}, {7200, 300}}, {{9000, 600}, {20000, 60}}, 60, 60, 1, 9000},
        {"the longest of several, in the first line", {{3600, 900}, {7200, 300}}, {{9000, 600}}, 60, 60, 0, 3600},
        {"as long, of more probes", {{3600, 600}}, {{9000, 600}}, 60, 30, 1, 9000},
        {"as long, as many probes: the line listed first", {{3600, 600}}, {{9000, 600}}, 60, 60, 0, 3600},
        {"an outage of 30 s beside longer blips of no outage", {{3600, 20}, {7200, 20}}, {{9000, 30}}, 10, 10, 1, 9000},
        {"blips of one and two failed probes: no outage", {{3600, 10}, {7200, 20}}, {{9000, 20}}, 10, 10, kNone, 0},
        {"blips just short of an outage", {{3600, 29}}, {}, 1, 10, kNone, 0},
    };
    for (const auto& c : cases) {
        const auto found = Of(line(c.a, c.stepA), line(c.b, c.stepB));
        const std::vector<WorstOutageFinding> worst = OfKind<WorstOutageFinding>(found);
        if (c.worstLine == kNone) {
            EXPECT_TRUE(worst.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(worst.size(), 1u) << c.what;
        EXPECT_EQ(worst[0].line, c.worstLine) << c.what;
        EXPECT_EQ(worst[0].outage.from, KnownLinesStart() + c.worstFrom) << c.what;
        EXPECT_GE(worst[0].outage.Seconds(), kOutageSeconds) << c.what;
    }
}

TEST(FindingEdges, TheRulesNameTheThresholdsUsersAreTold)
{
    // What the page says of each rule, as users read it: a threshold that moves in the code moves here.
    const std::vector<std::string> names = {"A", "B"};
    const auto rule = [&](const Finding& f) { return WordsOf(f, names).rule; };
    const std::string compare = rule(BetterFinding{0, 1, {true, 9, 9}, 9, 1, 2, 0, 0, true, false});
    const std::string slow = rule(SlowHoursFinding{0, {20, 23}, 0, 0, 0, 0, 0, 0, true, true});
    const std::string better = rule(BetterHoursFinding{0, 1, {20, 23}, 0, 0, 0, 0});
    const std::string trend = rule(TrendFinding{0, 1, 0, 0, 7});
    const std::string little = rule(TooLittleFinding{0, 1, 0});
    const std::string together = rule(TogetherFinding{0, 60});
    const std::string change = rule(ChangeFinding{0, 0, 0, 0, 0, 0});
    const std::string alike = rule(AlikeFinding{});
    const std::string clock = rule(ClockFinding{});
    const std::string worst = rule(WorstOutageFinding{0, {}, std::nullopt});
    const std::string order = rule(OrderFinding{{{0}}, {}, false, {}, {}, 0, {}, std::nullopt, std::nullopt, 0});
    const struct {
        const std::string& rule;
        std::vector<const char*> says;
    } cases[] = {
        {compare, {u8"p < 0.01", u8"10 % 和 5 ms", u8"一半以上且至少 0.1 个百分点"}},
        {slow, {u8"至少 3 天", u8"70 % 以上", u8"1.3 倍且高出 10 ms", u8"3 倍且不低于 1 %", u8"p < 0.01"}},
        {better, {u8"至少 3 天", u8"70 % 以上", u8"1.3 倍且高出 10 ms", u8"至少是 1.2 倍和 10 ms", u8"p < 0.01"}},
        {trend, {u8"至少 7 个整天", u8"Holm 法校正到 p < 0.01", u8"至少 20 %"}},
        {little, {u8"至少 3 个整天", u8"至少 7 个整天", u8"至少 20 个小时"}},
        {together, {u8"至少 2 条"}},
        {clock, {u8"至少 1分0秒"}},
        {worst, {u8"连续失败至少 30秒"}},
        {alike, {u8"99 % 置信区间", u8"向上取整到毫秒", u8"10 % 和 5 ms"}},
        {order, {u8"至少是另一条的 2 倍且多出 30分钟", u8"较低的中位数的 10 % 和 5 ms 中较大的一个", u8"至多 90 天",
                 u8"不到值得注意的差别的 50 %", u8"每分钟每条线路至少 5 次有回应的探测"}},
        {change, {u8"前后各至少 3 个整天", u8"至少 1.25 倍和 10 ms", u8"偏离的 1 个标准误", u8"Holm 法校正到 p < 0.01"}},
    };
    for (const auto& c : cases)
        for (const char* words : c.says)
            EXPECT_NE(c.rule.find(words), std::string::npos) << c.rule << "\n  does not say " << words;
    EXPECT_EQ(GradeScalesInWords(), u8"评级标尺（优 / 良 / 中 / 差，都达不到为很差）：可用率 ≥ 99.9 / 99.5 / 99 / 97 %；"
                                    u8"接收数据延时中位数 < 100 / 200 / 400 / 800 ms；抖动 < 10 / 30 / 60 / 120 ms。");
}

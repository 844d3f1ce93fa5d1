// The findings on logs of known truths, made by a small generator: which
// line is better, the slow hours, the worst outage, a trend, too little data,
// and nothing said of two lines drawn alike.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "report/findings/findings.h"

namespace {

// A line's shape: its days of a probe a minute (or seconds of a probe a second), its receive times.
struct Shape {
    int days = 10;
    int32_t base = 60;
    double eveningFactor = 1; // 20 to 23 o'clock
    bool outage = false;      // on the fourth day, 3:10 to 3:22
    double perDay = 0;        // ms more each day
    unsigned seed = 1;
    int64_t seconds = 0;      // a log of this many seconds at a probe a second instead of days
};

std::unique_ptr<LogStats> Generate(const Shape& shape)
{
    auto stats = std::make_unique<LogStats>(60);
    std::mt19937 noise(shape.seed);
    std::uniform_int_distribution<int32_t> spread(-10, 10);
    const int64_t start = SecondsOf({2026, 12, 1, 0, 0, 0});
    const int64_t step = shape.seconds ? 1 : 60, span = shape.seconds ? shape.seconds : int64_t(shape.days) * 86400;
    for (int64_t t = start + span - step; t >= start; t -= step) {
        const int64_t day = (t - start) / 86400, ofDay = (t - start) % 86400;
        const bool evening = ofDay >= 20 * 3600 && ofDay < 23 * 3600;
        const bool down = shape.outage && day == 3 && ofDay >= 3 * 3600 + 600 && ofDay < 3 * 3600 + 1320;
        const double receive = (shape.base + shape.perDay * static_cast<double>(day)) * (evening ? shape.eveningFactor : 1);
        ResultFields r;
        if (!down)
            r = {ResultFields::kSuccess, 20 + spread(noise) / 2, static_cast<int32_t>(receive) + spread(noise), 38};
        stats->Add({t, r});
    }
    stats->Finish();
    return stats;
}

std::vector<Finding> Of(const std::vector<std::unique_ptr<LogStats>>& lines)
{
    std::vector<const LogStats*> stats;
    for (const auto& l : lines)
        stats.push_back(l.get());
    return FindingsOf(stats);
}

template <typename Kind>
std::vector<Kind> OfKind(const std::vector<Finding>& findings)
{
    std::vector<Kind> of;
    for (const Finding& f : findings)
        if (const Kind* k = std::get_if<Kind>(&f))
            of.push_back(*k);
    return of;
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
    EXPECT_GT(MannKendallP({5, 1, 4, 2, 6, 3, 5, 2, 4, 3}), 0.1);
    EXPECT_DOUBLE_EQ(TheilSenSlope({0, 1, 2, 3, 4}, {10, 12, 100, 16, 18}), 2.0) << "one wild day does not bend it";
    EXPECT_DOUBLE_EQ(TheilSenSlope({0, 2, 4}, {10, 14, 18}), 2.0) << "a missing day keeps its place";
}

TEST(Findings, OnLogsOfKnownTruths)
{
    const struct {
        const char* what;
        std::vector<Shape> lines;
        int better, alike, slowHours, outages, trends, tooLittle; // counts of each kind
    } cases[] = {
        {"one line faster every day, the other slow every evening with an outage",
         {{10, 50, 1, false}, {10, 80, 2.5, true, 0, 2}}, 1, 0, 1, 1, 0, 0},
        {"a line that gets worse every day", {{10, 70, 1, false, 14}}, 0, 0, 0, 0, 1, 0},
        {"twenty minutes", {{0, 60, 1, false, 0, 1, 1200}}, 0, 0, 0, 0, 0, 1},
        {"five days", {{5, 60}}, 0, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<LogStats>> lines;
        for (const Shape& s : c.lines)
            lines.push_back(Generate(s));
        const std::vector<Finding> found = Of(lines);
        EXPECT_EQ(OfKind<GradeFinding>(found).size(), c.lines.size()) << c.what;
        EXPECT_EQ(OfKind<BetterFinding>(found).size(), size_t(c.better)) << c.what;
        EXPECT_EQ(OfKind<AlikeFinding>(found).size(), size_t(c.alike)) << c.what;
        EXPECT_EQ(OfKind<SlowHoursFinding>(found).size(), size_t(c.slowHours)) << c.what;
        EXPECT_EQ(OfKind<WorstOutageFinding>(found).size(), size_t(c.outages)) << c.what;
        EXPECT_EQ(OfKind<TrendFinding>(found).size(), size_t(c.trends)) << c.what;
        EXPECT_EQ(OfKind<TooLittleFinding>(found).size(), size_t(c.tooLittle)) << c.what;
    }
}

TEST(Findings, WhatTheyNameOfTwoLinesOneFasterTheOtherSlowEveryEvening)
{
    std::vector<std::unique_ptr<LogStats>> lines;
    lines.push_back(Generate({10, 50}));
    lines.push_back(Generate({10, 80, 2.5, true, 0, 2}));
    const std::vector<Finding> found = Of(lines);
    const BetterFinding better = OfKind<BetterFinding>(found).at(0);
    EXPECT_EQ(better.better, 0u);
    EXPECT_EQ(better.worse, 1u);
    EXPECT_TRUE(better.units.byDays && better.onLatency);
    EXPECT_EQ(better.units.count, 10);
    EXPECT_EQ(better.wins, 10);
    const SlowHoursFinding slow = OfKind<SlowHoursFinding>(found).at(0);
    EXPECT_EQ(slow.line, 1u);
    EXPECT_EQ(slow.fromHour, 20);
    EXPECT_EQ(slow.toHour, 23);
    EXPECT_EQ(slow.slowDays, 10);
    EXPECT_GT(slow.spanMedian, 2 * slow.restMedian);
    const WorstOutageFinding outage = OfKind<WorstOutageFinding>(found).at(0);
    EXPECT_EQ(outage.line, 1u);
    EXPECT_EQ(outage.outage.probes, 12);
    EXPECT_EQ(outage.outage.Seconds(), 12 * 60);
    EXPECT_EQ(outage.outage.from, SecondsOf({2026, 12, 4, 3, 10, 0}));
    const std::vector<GradeFinding> grades = OfKind<GradeFinding>(found);
    EXPECT_EQ(grades[0].grade, 5) << "50 ms, all answered, a jitter of some 7 ms";
}

TEST(Findings, TwoLinesDrawnAlikeAreAlikeWhateverTheirDraw)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (int days : {10, 5}) { // over days, and over paired hours where days are too few
            std::vector<std::unique_ptr<LogStats>> lines;
            lines.push_back(Generate({days, 60, 1, false, 0, seed}));
            lines.push_back(Generate({days, 60, 1, false, 0, seed + 100}));
            const std::vector<Finding> found = Of(lines);
            EXPECT_TRUE(OfKind<BetterFinding>(found).empty()) << "seed " << seed << ", " << days << " days";
            ASSERT_EQ(OfKind<AlikeFinding>(found).size(), 1u) << "seed " << seed;
            EXPECT_EQ(OfKind<AlikeFinding>(found)[0].units.byDays, days >= kDaysToCompareByDays) << "seed " << seed;
            EXPECT_TRUE(OfKind<SlowHoursFinding>(found).empty()) << "seed " << seed;
            EXPECT_TRUE(OfKind<TrendFinding>(found).empty()) << "seed " << seed;
        }
    }
}

TEST(Findings, ALogWithoutProbesHasNone)
{
    std::vector<std::unique_ptr<LogStats>> lines;
    lines.push_back(std::make_unique<LogStats>(60));
    lines.back()->Finish();
    EXPECT_TRUE(Of(lines).empty());
}

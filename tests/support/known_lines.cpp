/*
 * Builds log statistics with known properties from a shape, and reads ranks back out of findings.
 * MakeLine walks the time span from newest to oldest, decides for each entry whether it failed,
 * and otherwise computes a time from base, trend, slow hours, wander and noise. The random draws
 * come from the shape's seed, so their order is part of the result.
 */
#include "tests/support/known_lines.h"

#include <cmath>
#include <random>

#include "report/findings/rules.h"

namespace {

// The end hour is excluded and a range may pass midnight: 22 to 6 holds 23 and 5, but not 6. Equal
// hours cover the whole day.
bool InHours(int64_t ofDay, int from, int to)
{
    const int hour = static_cast<int>(ofDay / kHourSeconds);
    return from < to ? hour >= from && hour < to : hour >= from || hour < to;
}

} // namespace

int64_t KnownLinesStart()
{
    return SecondsOf({2026, 12, 1, 0, 0, 0});
}

std::unique_ptr<LogStats> MakeLine(const LineShape& shape)
{
    auto stats = std::make_unique<LogStats>(60, kOutageSeconds);
    std::mt19937 noise(shape.seed);
    std::uniform_int_distribution<int32_t> spread(-10, 10);
    // Scaled so the spread stays at wander from hour to hour: with wander 0.5 and wanderPhi 0.6
    // the step is 0.4, and 0.36 * 0.25 + 0.16 is 0.25 again.
    std::normal_distribution<double> step(0.0, shape.wander * std::sqrt(1 - shape.wanderPhi * shape.wanderPhi));
    // Of a generator of its own, so the other draws of a seed stay as they were.
    std::mt19937 losses(shape.seed ^ 0x9e3779b9u);
    std::uniform_real_distribution<double> percent(0, 100);
    const int64_t start = KnownLinesStart() + shape.startDay * kDaySeconds;
    const int64_t every = shape.seconds ? shape.secondsStep : shape.stepSeconds;
    const int64_t span = shape.seconds ? shape.seconds : int64_t(shape.days) * kDaySeconds;
    // The wandering level of each hour, drawn oldest first from its stationary spread.
    std::vector<double> level(static_cast<size_t>(span / kHourSeconds + 1), 0);
    if (shape.wander > 0) {
        level[0] = std::normal_distribution<double>(0.0, shape.wander)(noise);
        for (size_t h = 1; h < level.size(); ++h)
            level[h] = shape.wanderPhi * level[h - 1] + step(noise);
    }
    for (int64_t t = start + span - every; t >= start; t -= every) {
        const int64_t day = (t - start) / kDaySeconds, ofDay = (t - start) % kDaySeconds;
        // The fixed outage runs from 03:10 to 03:22 on the fourth day. In the failFrom hours every
        // second entry fails. The loss draw stays last, so it is made only for entries not already
        // down.
        const bool down = (shape.outage && day == 3 && ofDay >= 3 * kHourSeconds + 600 && ofDay < 3 * kHourSeconds + 1320) ||
                          (shape.downFrom >= 0 && InHours(ofDay, shape.downFrom, shape.downTo)) ||
                          (day == shape.downDay && ofDay >= shape.downHour * kHourSeconds &&
                           ofDay < (shape.downHour + shape.downHours) * kHourSeconds) ||
                          (shape.failFrom >= 0 && InHours(ofDay, shape.failFrom, shape.failTo) && (t / every) % 2 == 0) ||
                          (shape.downAt >= 0 && t - start >= shape.downAt && t - start < shape.downAt + shape.downFor) ||
                          (shape.lossPercent > 0 && percent(losses) < shape.lossPercent);
        const double slow = (InHours(ofDay, shape.slowFrom, shape.slowTo) ? shape.slowFactor : 1) *
                            (day >= shape.laterFrom && day < shape.laterTo ? shape.laterFactor : 1);
        // The exponential turns the level into a factor above zero; level 0 gives 1, so a line
        // without wander is unchanged.
        const double receive = (shape.baseMs + shape.perDay * static_cast<double>(day)) * slow *
                               std::exp(level[static_cast<size_t>((t - start) / kHourSeconds)]);
        // A down entry keeps the default fields and draws nothing from noise.
        ResultFields r;
        if (!down)
            r = {ResultFields::kSuccess, 20 + spread(noise) / 2, static_cast<int32_t>(receive) + spread(noise), 38};
        stats->Add({t, r});
    }
    stats->Finish();
    return stats;
}

std::vector<std::unique_ptr<LogStats>> MakeLines(const std::vector<LineShape>& shapes)
{
    std::vector<std::unique_ptr<LogStats>> lines;
    for (const LineShape& s : shapes)
        lines.push_back(MakeLine(s));
    return lines;
}

std::vector<const LogStats*> Pointers(const std::vector<std::unique_ptr<LogStats>>& lines)
{
    std::vector<const LogStats*> stats;
    for (const auto& l : lines)
        stats.push_back(l.get());
    return stats;
}

// Rank 0 means no finding for that line. Each r.line must be below lines, as the index is not
// checked.
std::vector<int> Ranks(const std::vector<Finding>& findings, size_t lines)
{
    std::vector<int> ranks(lines, 0);
    for (const RankFinding& r : OfKind<RankFinding>(findings))
        ranks[r.line] = r.rank;
    return ranks;
}

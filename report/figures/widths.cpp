/*
 * Fits a chart's bucket width to a budget all logs share, and lists the widths to sum at beside
 * it.
 */
#include "report/figures/widths.h"

#include <algorithm>

namespace {

// Buckets of all lines together: the page's data stays a few MiB whatever the logs' span.
constexpr int64_t kBucketBudget = 250000;

} // namespace

std::vector<int64_t> ChartLevelWidths(int64_t chartSeconds)
{
    std::vector<int64_t> widths = {chartSeconds};
    // From 10, 15 is skipped as under 30, leaving 10, 60, 300, 900, 3600.
    for (const BucketWidth& w : kBucketWidths)
        if (w.level && w.seconds >= 3 * widths.back())
            widths.push_back(w.seconds);
    return widths;
}

std::vector<int64_t> SummedWidths(int64_t chartSeconds)
{
    std::vector<int64_t> widths = ChartLevelWidths(chartSeconds);
    widths.insert(widths.end(), {ExportWidth(chartSeconds), kHourSeconds, kDaySeconds});
    std::sort(widths.begin(), widths.end());
    // unique drops only neighbours, hence the sort; at 60 the chart's and the export's widths
    // coincide.
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    return widths;
}

int64_t BucketSecondsFor(int64_t spanSeconds, double intervalSeconds, size_t logs)
{
    const int64_t budget = kBucketBudget / static_cast<int64_t>(std::max<size_t>(1, logs));
    // One log of 2592000 seconds needs 259201 buckets at 10, over budget, so 15 is next.
    for (const BucketWidth& w : kBucketWidths)
        if (spanSeconds / w.seconds + 1 <= budget && static_cast<double>(w.seconds) >= intervalSeconds)
            return w.seconds;
    return std::max<int64_t>(kDaySeconds, spanSeconds / budget + 1);
}

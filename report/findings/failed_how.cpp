// A failure that waited out the answer is spaced the interval and the wait
// apart; one at once, the interval alone: halfway between tells them.
#include "report/findings/failed_how.h"

#include <algorithm>

#include "report/findings/rules.h"

double ProbeInterval(const LogStats& stats)
{
    const BucketList& buckets = stats.Export().Buckets();
    if (buckets.empty())
        return 0;
    std::vector<int32_t> probes;
    probes.reserve(buckets.size());
    for (const Bucket& b : buckets)
        probes.push_back(b.probes);
    const auto middle = probes.begin() + static_cast<std::ptrdiff_t>(probes.size() / 2);
    std::nth_element(probes.begin(), middle, probes.end());
    return static_cast<double>(stats.Export().Seconds()) / std::max(1, *middle);
}

FailedHow HowItFailed(const Outage& outage, double intervalSeconds)
{
    if (outage.probes < 2)
        return FailedHow::kUnknown;
    const double spacing = static_cast<double>(outage.to - outage.from) / static_cast<double>(outage.probes - 1);
    return spacing >= intervalSeconds + kAnswerWaitSeconds / 2.0 ? FailedHow::kTimeout : FailedHow::kAtOnce;
}

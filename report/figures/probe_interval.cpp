/*
 * Divides the export buckets' width by their median probe count.
 */
#include "report/figures/probe_interval.h"

#include <algorithm>
#include <cstddef>
#include <vector>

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
    // With 60 seconds and a median of 12 this gives 5.0; the 1 keeps a median of 0 from dividing
    // by zero.
    return static_cast<double>(stats.Export().Seconds()) / std::max(1, *middle);
}

// A bucket only partly within a shared stretch gives up the line's probes
// there as SharedProbes shares them out, so the buckets of every width leave
// out what the line's own record does.
#include "report/findings/own_buckets.h"

#include <algorithm>

#include "report/findings/own_record.h"
#include "report/findings/together.h"

namespace {

// Failed probes taken out of a bucket, never more than it failed.
void TakeOut(Bucket& b, int64_t probes)
{
    int32_t left = static_cast<int32_t>(std::min<int64_t>(probes, b.Failed()));
    b.probes -= left;
    for (int32_t& kind : b.failures) {
        const int32_t taken = std::min(kind, left);
        kind -= taken;
        left -= taken;
    }
}

} // namespace

OwnBuckets::Series OwnBuckets::Of(const LogStats& line, const BucketSeries& series, const std::vector<TogetherFinding>& together)
{
    const BucketList& buckets = series.Buckets();
    const int64_t width = series.Seconds();
    if (buckets.empty() || SharedSeconds(buckets.First().start, buckets.Last().start + width, together) == 0)
        return {&buckets, nullptr};
    auto own = std::make_unique<BucketList>();
    for (Bucket b : buckets) {
        if (SharedSeconds(b.start, b.start + width, together) > 0)
            TakeOut(b, SharedProbes(line, together, b.start, b.start + width));
        own->push_back(b);
    }
    const BucketList* list = own.get();
    return {list, std::move(own)};
}

OwnBuckets::OwnBuckets(const LogStats& line, const std::vector<TogetherFinding>& together)
    : days_(Of(line, line.Daily(), together)),
      hours_(Of(line, line.Hourly(), together)),
      minutes_(Of(line, line.Export(), together)),
      minuteSeconds_(line.Export().Seconds())
{
}

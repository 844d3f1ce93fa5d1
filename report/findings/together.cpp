// The lines' buckets are walked side by side, oldest first, from one bucket
// edge of any line to the next, so lines summed at different widths are
// compared on the spans they all share, without a table of every minute.
#include "report/findings/together.h"

#include <algorithm>
#include <climits>

#include "report/findings/rules.h"

std::vector<TogetherFinding> TogetherOf(const std::vector<const LogStats*>& lines)
{
    std::vector<const BucketSeries*> series;
    for (const LogStats* l : lines)
        if (!l->Export().Buckets().empty())
            series.push_back(&l->Export());
    std::vector<TogetherFinding> found;
    if (static_cast<int64_t>(series.size()) < kTogetherLines)
        return found;
    std::vector<size_t> at(series.size(), 0);
    int64_t t = INT64_MAX;
    for (const BucketSeries* s : series)
        t = std::min(t, s->Buckets().First().start);
    for (;;) {
        int64_t probed = 0, failed = 0, next = INT64_MAX;
        for (size_t i = 0; i < series.size(); ++i) {
            const BucketList& b = series[i]->Buckets();
            const int64_t width = series[i]->Seconds();
            while (at[i] < b.size() && b[at[i]].start + width <= t)
                ++at[i];
            if (at[i] == b.size())
                continue;
            const Bucket& bucket = b[at[i]];
            if (bucket.start <= t) {
                ++probed;
                failed += bucket.Failed() == bucket.probes;
                next = std::min(next, bucket.start + width);
            } else {
                next = std::min(next, bucket.start);
            }
        }
        if (next == INT64_MAX)
            break;
        if (probed >= kTogetherLines && failed == probed) {
            if (!found.empty() && found.back().from + found.back().seconds == t)
                found.back().seconds += next - t;
            else
                found.push_back({t, next - t});
        }
        t = next;
    }
    return found;
}

bool Shared(const Outage& outage, const std::vector<TogetherFinding>& together)
{
    return std::any_of(together.begin(), together.end(), [&](const TogetherFinding& t) {
        return outage.from >= t.from - kMinuteSeconds && outage.until <= t.from + t.seconds + kMinuteSeconds;
    });
}

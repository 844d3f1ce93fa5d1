// A minute's share is read on its own probes, so a line probed twice a second
// and one probed every ten seconds are held to the same share; a line probed
// less than kIntermittentMinuteProbes times a minute has no such minutes, as
// one probe cannot fail in part.
#include "report/findings/intermittent.h"

#include <algorithm>

#include "report/findings/rules.h"

namespace {

bool Failing(const Bucket& b)
{
    return b.probes >= kIntermittentMinuteProbes && kIntermittentShare.AtLeast(b.Failed(), b.probes);
}

} // namespace

std::vector<IntermittentStretch> IntermittentOf(const LogStats& line)
{
    const BucketSeries& minutes = line.Export();
    const int64_t width = minutes.Seconds();
    std::vector<IntermittentStretch> found;
    IntermittentStretch open{};
    int64_t mixed = 0, end = 0;
    bool any = false;
    const auto close = [&] {
        if (any && open.seconds >= kIntermittentSeconds && mixed >= kIntermittentMixedMinutes &&
            kIntermittentShare.AtLeast(open.failed, open.probes))
            found.push_back(open);
        any = false;
    };
    // The minutes between failing ones count in the stretch they join: probes, failures and all.
    int64_t betweenProbes = 0, betweenFailed = 0;
    for (const Bucket& b : minutes.Buckets()) {
        if (!Failing(b)) {
            betweenProbes += b.probes;
            betweenFailed += b.Failed();
            continue;
        }
        if (any && b.start - end >= kIntermittentJoinSeconds)
            close();
        if (!any) {
            open = {b.start, 0, 0, 0};
            mixed = 0;
            any = true;
        } else {
            open.probes += betweenProbes;
            open.failed += betweenFailed;
        }
        betweenProbes = betweenFailed = 0;
        end = b.start + width;
        open.seconds = end - open.from;
        open.probes += b.probes;
        open.failed += b.Failed();
        mixed += b.Failed() < b.probes;
    }
    close();
    return found;
}

bool Within(const Outage& outage, const std::vector<IntermittentStretch>& stretches)
{
    return std::any_of(stretches.begin(), stretches.end(), [&](const IntermittentStretch& s) {
        return outage.from >= s.from && outage.until <= s.from + s.seconds;
    });
}

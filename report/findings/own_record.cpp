// A listed stretch within a shared one is taken out whole: its probes, its failures and its time.
#include "report/findings/own_record.h"

#include "report/findings/together.h"

OwnRecord OwnRecordOf(const LogStats& line, const std::vector<TogetherFinding>& together)
{
    const LineCounts& c = line.Counts();
    const OutageTracker& o = line.Outages();
    OwnRecord r{c.Probes(), c.Failed(), o.Seconds(), std::nullopt};
    for (const Outage& s : o.Listed())
        if (Shared(s, together)) {
            r.probes -= s.probes;
            r.failed -= s.probes;
            r.lostSeconds -= s.Seconds();
        } else if (!r.longest) {
            r.longest = s;
        }
    // Stretches too short to be listed are never shared: the longest of them is its own.
    if (!r.longest)
        for (const Outage& s : o.Longest())
            if (!Shared(s, together)) {
                r.longest = s;
                break;
            }
    return r;
}

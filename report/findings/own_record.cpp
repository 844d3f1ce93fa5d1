// Only a listed stretch can lie within a shared one, which is itself at least
// as long; of a stretch partly within, the part outside is the line's own.
#include "report/findings/own_record.h"

#include <algorithm>
#include <climits>

#include "report/findings/together.h"

int64_t SharedProbes(const LogStats& line, const std::vector<TogetherFinding>& together, int64_t from, int64_t to)
{
    int64_t probes = 0;
    for (const Outage& o : line.Outages().Listed()) {
        const int64_t shared = SharedSeconds(std::max(from, o.from), std::min(to, o.until), together);
        if (shared > 0)
            probes += shared == o.Seconds() ? o.probes : (o.probes * shared + o.Seconds() / 2) / o.Seconds();
    }
    return probes;
}

OwnRecord OwnRecordOf(const LogStats& line, const std::vector<TogetherFinding>& together)
{
    const LineCounts& c = line.Counts();
    const OutageTracker& o = line.Outages();
    const int64_t shared = SharedProbes(line, together, INT64_MIN, INT64_MAX);
    OwnRecord r{c.Probes() - shared, c.Failed() - shared, o.Seconds(), std::nullopt};
    const auto longer = [&](const Outage& s) {
        if (!r.longest || Longer(s, *r.longest))
            r.longest = s;
    };
    for (const Outage& s : o.Listed()) {
        r.lostSeconds -= SharedSeconds(s.from, s.until, together);
        for (const Outage& part : OwnParts(s, together))
            longer(part);
    }
    // Stretches too short to be listed are never shared.
    for (const Outage& s : o.Longest())
        if (s.Seconds() < o.ListedSeconds())
            longer(s);
    return r;
}

// Only a listed stretch can lie within a shared one, which is itself at least
// as long; of a stretch partly within, the part outside is the line's own. A
// stretch across a time without probes is no outage there: the line was not
// seen failing.
#include "report/findings/own_record.h"

#include <algorithm>
#include <climits>

#include "report/findings/intermittent.h"
#include "report/findings/rules.h"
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

namespace {

struct Cut {
    int64_t from, to;
};

// The parts of an outage outside the cuts (sorted by from), its probes shared out by the time of each.
void PartsOf(const Outage& outage, const std::vector<Cut>& cuts, std::vector<Outage>& parts)
{
    std::vector<Outage> own;
    int64_t at = outage.from, kept = 0;
    const auto part = [&](int64_t to) {
        if (to <= at)
            return;
        Outage p = outage;
        p.from = at;
        p.until = to;
        p.to = std::max(at, std::min(outage.to, to));
        own.push_back(p);
        kept += to - at;
    };
    for (const Cut& c : cuts) {
        if (c.to <= at || c.from >= outage.until)
            continue;
        part(std::min(c.from, outage.until));
        at = std::max(at, c.to);
    }
    part(outage.until);
    for (Outage& p : own)
        p.probes = kept == outage.Seconds() ? outage.probes : (outage.probes * p.Seconds() + kept / 2) / kept;
    parts.insert(parts.end(), own.begin(), own.end());
}

// As OwnOutages, the line's stretches that came and went already found.
std::vector<Outage> OwnOutagesBeside(const LogStats& line, const std::vector<TogetherFinding>& together,
                                     const std::vector<IntermittentStretch>& intermittent)
{
    std::vector<Cut> cuts;
    for (const TogetherFinding& t : together)
        cuts.push_back({t.from, t.from + t.seconds});
    for (const ProbeGap& g : line.Gaps().Gaps())
        cuts.push_back({g.from, g.to});
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.from < b.from; });
    std::vector<Outage> parts;
    for (const Outage& o : line.Outages().Listed())
        if (!Within(o, intermittent))
            PartsOf(o, cuts, parts);
    std::stable_sort(parts.begin(), parts.end(), Longer);
    return parts;
}

} // namespace

std::vector<Outage> OwnOutages(const LogStats& line, const std::vector<TogetherFinding>& together)
{
    return OwnOutagesBeside(line, together, IntermittentOf(line));
}

std::optional<Outage> OwnOutageOf(const OwnRecord& own)
{
    if (own.longest && own.longest->Seconds() >= kOutageSeconds)
        return own.longest;
    return std::nullopt;
}

OwnRecord OwnRecordOf(const LogStats& line, const std::vector<TogetherFinding>& together)
{
    const LineCounts& c = line.Counts();
    const OutageTracker& o = line.Outages();
    const int64_t shared = SharedProbes(line, together, INT64_MIN, INT64_MAX);
    OwnRecord r{c.Probes() - shared, c.Failed() - shared, o.Seconds(), std::nullopt, std::nullopt};
    const std::vector<IntermittentStretch> intermittent = IntermittentOf(line);
    // Every stretch counts its time, those that came and went too (their runs add up to what they
    // cost), but for the parts all lines shared and the time without probes.
    for (const Outage& s : o.Listed())
        if (!Within(s, intermittent))
            r.lostSeconds -= s.Seconds();
    const std::vector<Outage> own = OwnOutagesBeside(line, together, intermittent);
    for (const Outage& s : own)
        r.lostSeconds += s.Seconds();
    if (!own.empty())
        r.longest = own.front();
    // Stretches too short to be listed are never shared; within one that came and went, they are its chance runs.
    for (const Outage& s : o.Longest())
        if (s.Seconds() < o.ListedSeconds() && !Within(s, intermittent) && (!r.longest || Longer(s, *r.longest)))
            r.longest = s;
    for (const IntermittentStretch& s : intermittent)
        if (!r.intermittent || s.LostSeconds() > r.intermittent->LostSeconds())
            r.intermittent = s;
    return r;
}

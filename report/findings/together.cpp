// The lines' edges (their stretches of failures, the ends of their logs and
// their gaps) cut the time into spans in which each line is one thing: not
// probed, probed and failing, or probed and not failing; the spans are few,
// as the stretches are.
#include "report/findings/together.h"

#include <algorithm>
#include <climits>

#include "report/findings/rules.h"

namespace {

// Pools the ends of the lines' probed ranges, gaps and failures as edges, then judges each piece
// of time between neighbouring edges as a whole. Because no edge falls inside a piece, one
// containment test settles a line's state for all of it. Neighbouring pieces that qualify are
// merged into the stretches, against which SharedSeconds and Shared then measure other intervals.
struct Span {
    int64_t from, to;
};

// Whether [from, to) lies within one of spans, sorted by from and not overlapping.
bool Within(const std::vector<Span>& spans, int64_t from, int64_t to)
{
    // Of sorted, separate spans only the last one starting at or before from can hold it. With [0,
    // 10) and [20, 30), 22 to 25 finds the second and fits; 12 to 15 finds the first, which ends
    // too early.
    const auto after = std::upper_bound(spans.begin(), spans.end(), from, [](int64_t t, const Span& s) { return t < s.from; });
    return after != spans.begin() && std::prev(after)->to >= to;
}

struct LineSpans {
    Span probed;
    std::vector<Span> gaps, failing;
};

LineSpans SpansOf(const LogStats& line)
{
    LineSpans s{{line.Counts().Oldest(), line.Counts().Newest()}, {}, {}};
    for (const ProbeGap& g : line.Gaps().Gaps())
        s.gaps.push_back({g.from, g.to});
    for (const Outage& o : line.Outages().Listed())
        s.failing.push_back({o.from, o.until});
    // Within searches by halves, so the failures must be in order of their start.
    std::sort(s.failing.begin(), s.failing.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    return s;
}

} // namespace

std::vector<TogetherFinding> TogetherOf(const std::vector<const LogStats*>& lines)
{
    std::vector<LineSpans> spans;
    std::vector<int64_t> edges;
    for (const LogStats* l : lines) {
        if (l->Counts().Probes() == 0)
            continue;
        spans.push_back(SpansOf(*l));
        const LineSpans& s = spans.back();
        edges.push_back(s.probed.from);
        edges.push_back(s.probed.to);
        for (const std::vector<Span>* list : {&s.gaps, &s.failing})
            for (const Span& x : *list)
                edges.push_back(x.from), edges.push_back(x.to);
    }
    std::vector<TogetherFinding> found;
    if (static_cast<int64_t>(spans.size()) < kTogetherLines)
        return found;
    std::sort(edges.begin(), edges.end());
    // Equal edges would give pieces of no length.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const int64_t from = edges[k], to = edges[k + 1];
        int64_t probed = 0, failing = 0;
        for (const LineSpans& s : spans) {
            // The ends of gaps are edges too, so a piece is either wholly in a gap or wholly
            // outside it.
            if (from < s.probed.from || to > s.probed.to || Within(s.gaps, from, to))
                continue;
            ++probed;
            failing += Within(s.failing, from, to);
        }
        if (probed < kTogetherLines || failing < probed)
            continue;
        // An edge of one line may cut a stretch that goes on: [100, 160) and [160, 200) become 100
        // seconds from 100.
        if (!found.empty() && found.back().from + found.back().seconds == from)
            found.back().seconds += to - from;
        else
            found.push_back({from, to - from});
    }
    // Only after merging, since pieces too short alone may add up to a long enough stretch.
    found.erase(std::remove_if(found.begin(), found.end(), [](const TogetherFinding& t) { return t.seconds < kOutageSeconds; }),
                found.end());
    return found;
}

int64_t SharedSeconds(int64_t from, int64_t to, const std::vector<TogetherFinding>& together)
{
    int64_t seconds = 0;
    // Stretches do not overlap, so no second counts twice. For [50, 120) and a stretch of 60 s
    // from 100 the overlap is 120 - 100 = 20; a negative one counts as 0.
    for (const TogetherFinding& t : together)
        seconds += std::max<int64_t>(0, std::min(to, t.from + t.seconds) - std::max(from, t.from));
    return seconds;
}

bool Shared(const Outage& outage, const std::vector<TogetherFinding>& together)
{
    // Without the first test an outage of no length would pass as 0 == 0.
    return outage.Seconds() > 0 && SharedSeconds(outage.from, outage.until, together) == outage.Seconds();
}

// A line's own record, read off its figures and the stretches all lines
// failed in together. The grade, the order and the page's figures of a line
// all read it, so none of them charges a line for a shared stretch while
// another does not. Knows no platform.
#pragma once

#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/finding.h"

OwnRecord OwnRecordOf(const LogStats& line, const std::vector<TogetherFinding>& together);
// The line's listed stretches cut where all lines failed together and where it went without probes:
// the parts left, of any length, longest first, each with its share of the stretch's probes.
std::vector<Outage> OwnOutages(const LogStats& line, const std::vector<TogetherFinding>& together);
// The line's probes within the shared stretches and [from, to): its failures all, as it failed throughout
// them; each of its stretches gives its probes by the share of its time that lies there.
int64_t SharedProbes(const LogStats& line, const std::vector<TogetherFinding>& together, int64_t from, int64_t to);

// The minutes in which every line that was probed failed: not one line's
// outage but the computer's own network or the site. Read off the lines'
// minute buckets (their export's, the chart's where it is wider). Knows no platform.
#pragma once

#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/finding.h"

// The stretches, oldest first, of buckets in which at least kTogetherLines lines were probed and
// every probe of each of them failed; a line not probed then neither blocks nor counts.
std::vector<TogetherFinding> TogetherOf(const std::vector<const LogStats*>& lines);
// An outage lies within such a stretch: all of it, but for the part minutes at the stretch's ends
// in which the lines' probes were not yet, or no longer, all failing.
bool Shared(const Outage& outage, const std::vector<TogetherFinding>& together);

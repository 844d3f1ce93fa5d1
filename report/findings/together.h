// The stretches in which every line that was probed failed: not one line's
// outage but the computer's own network or the site. Found on the times of the
// lines' own stretches of failures, wherever in a minute they begin; a line is
// probed from its oldest probe to its newest but for its gaps without probes,
// so a log that has ended, or a program not running, neither blocks a stretch
// nor counts in it. Knows no platform.
#pragma once

#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/finding.h"

// The stretches, oldest first, of at least kOutageSeconds in which at least kTogetherLines lines were
// probed and each of them was failing throughout.
std::vector<TogetherFinding> TogetherOf(const std::vector<const LogStats*>& lines);
// The seconds of [from, to) within the stretches.
int64_t SharedSeconds(int64_t from, int64_t to, const std::vector<TogetherFinding>& together);
// An outage lies wholly within such a stretch.
bool Shared(const Outage& outage, const std::vector<TogetherFinding>& together);

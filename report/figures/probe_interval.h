// How often a line was probed, as the headline says it and a watch judges a
// log that stopped growing by.
#pragma once

#include "report/figures/log_stats.h"

// The seconds between a finished line's probes, as most of its minutes hold them: its minutes' median
// count of probes, so a gap or a burst does not move it; 0 of a line without probes.
double ProbeInterval(const LogStats& stats);

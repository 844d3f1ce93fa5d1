// Failures that come and go: a line failing a good share of its probes minute
// after minute without failing every one of them in a row, as a congested or
// throttled line does in the evening. No stretch of consecutive failures is
// long enough to be an outage, yet the line is of no use; read off its
// minutes, which its figures keep whole. Knows no platform.
#pragma once

#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/finding.h"

// The line's stretches, oldest first: minutes of at least kIntermittentMinuteProbes probes of which at
// least kIntermittentShare failed, joined across fewer than kIntermittentJoinSeconds of other minutes,
// of at least kIntermittentSeconds, failing that share overall, with at least kIntermittentMixedMinutes
// minutes in which probes both failed and answered.
std::vector<IntermittentStretch> IntermittentOf(const LogStats& line);
// A stretch holds an outage: it lies within it.
bool Within(const Outage& outage, const std::vector<IntermittentStretch>& stretches);

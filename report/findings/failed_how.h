// How a line's probes failed in a stretch, from what the stamps show: each at
// once, a probe's interval apart, or each after waiting out the answer's
// second. Through a proxy program on the PC every failure may read as the same
// step, so the spacing is what tells a refusal from a silence; it says what
// was seen, not why. Knows no platform.
#pragma once

#include "report/figures/outage_tracker.h"

enum class FailedHow { kUnknown, kAtOnce, kTimeout };

// Of a stretch of at least two probes: their mean spacing against the line's interval.
FailedHow HowItFailed(const Outage& outage, double intervalSeconds);

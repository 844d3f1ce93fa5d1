// What the logs show, said only where the data holds it: each line's grade,
// which of two lines is better, the hours that are slow on most days, the
// worst outage, a line whose figures move steadily over the days, and where
// there is too little to tell. Worked out from the one pass's figures (days,
// clock hours, hours of the day), never from a second read. Knows no platform.
//
// Probes next to each other are not independent (a line slow at 21:00:00 is
// slow at 21:00:01), so no test counts probes as samples: lines are compared
// on what they did at the same time, whole days or paired clock hours.
#pragma once

#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/finding.h"

// The grade an availability in per cent earns on its scale alone, 5 (优) to 1 (很差).
int AvailabilityGrade(double percent);

// The findings of the lines' finished figures, grouped by kind.
std::vector<Finding> FindingsOf(const std::vector<const LogStats*>& lines);

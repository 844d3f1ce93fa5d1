// A line whose level stepped up or down and stayed there. Knows no platform.
//
// A step at the start of a day, tested on the days' levels (the mean of the
// log of their clock hours' receive medians): a week holds seven of them, so
// a two-sample t test, as a rank test of seven values cannot reach p < 0.01
// once its split is searched for. A level that wanders for hours carries
// from one day into the next, so the test widens its variance by the
// correlation of neighbouring days' means that an AR(1) of the hours implies,
// its coefficient taken from the hours about the step and set high as the
// pairs set theirs; the split, searched over the days' starts, is paid for
// by Bonferroni over the splits tried, and the lines' tests are one family
// under Holm. A step must also matter (kChangeRatio and kChangeMs), hold
// (every day before on the old side of halfway, every day since on the new),
// and fit the days better than a straight line does, so a steady trend is
// not a step, nor is one slow day.
#pragma once

#include <cstddef>
#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/days.h"
#include "report/findings/finding.h"

// The lines' changes, their tests corrected as one family.
std::vector<ChangeFinding> Changes(const std::vector<size_t>& probed, const std::vector<std::vector<Day>>& days);

// A line whose level stepped up or down and stayed there. Knows no platform.
//
// A step at the start of a day shows as a jump from the day before's last
// clock hour to the day's first: a week's seven daily levels are too few to
// tell a step from a level that wanders for hours, which carries from one day
// into the next, but that wander moves one hour's level from the last by no
// more than it moves any hour's. So the jump into the day's first hour is
// tested (Student's t) against all the line's other hour-to-hour changes of
// the log of the hours' receive medians; their mean takes up a steady trend.
// The split, searched over the days' starts, is paid for by Bonferroni over
// the splits tried, and the lines' tests are one family under Holm. A step
// must also matter (kChangeRatio and kChangeMs), go the way its jump does,
// hold (every day before on the old side of halfway, every day since on the
// new, but for kChangeHeldErrors standard errors of what the wander strays a
// day's level by, and no later day's jump back one that holds by itself),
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

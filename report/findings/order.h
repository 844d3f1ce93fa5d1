// The order of the lines and what is said of their pairs: a line of a
// better grade never below one of a worse, a line that lost far more time of
// its own never level with the other or above it, and within what those
// leave open the pairs' tests; then a sentence for each step, and of the
// lines of one place whether they are alike, cannot be told apart yet, or
// trade one thing for another. Knows no platform.
#pragma once

#include <vector>

#include "report/findings/changes.h"
#include "report/findings/days.h"
#include "report/findings/finding.h"
#include "report/findings/pairs.h"

// What the order weighs beside the tests: each line's grade, of its own record.
struct Standings {
    const std::vector<GradeFinding>& grades;
};

// The pairs again since the day the last change began, their family decided as one; none where no line changed.
struct Since {
    int64_t day = 0;
    std::vector<Pair> pairs; // as the pairs of all the time, in their order
};

Since SinceTheChange(const std::vector<const LogStats*>& lines, const std::vector<size_t>& probed,
                     const std::vector<std::vector<Day>>& days, const std::vector<ChangeFinding>& changes, int64_t daysToHold);

// The order of the lines, each line's place, and the pairs worth a sentence, appended to findings.
void Order(const std::vector<const LogStats*>& lines, const std::vector<size_t>& probed, std::vector<Pair>& pairs,
           const std::vector<std::vector<BetterHoursFinding>>& betterHours, const Standings& standings, const Since& since,
           std::vector<Finding>& findings);

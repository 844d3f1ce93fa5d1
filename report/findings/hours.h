// The hours of the day the findings name: where one line of a pair is
// consistently faster than the other, and where a line is slow. Knows no
// platform.
#pragma once

#include <cstddef>
#include <vector>

#include "report/findings/days.h"
#include "report/findings/pairs.h"

// The spans of hours of the day in which one line of a pair is consistently slower than the
// other, beyond what the rest of those days shows; tests is how many pairs are tested.
std::vector<BetterHoursFinding> BetterHours(const Pair& pair, const std::vector<Day>& daysA,
                                            const std::vector<Day>& daysB, size_t tests);

// The spans of clock hours slow or failing on most of the whole days that cover them, days and their
// failures of the line's own buckets; lines is how many lines are tested.
std::vector<SlowHoursFinding> SlowHours(size_t line, const LogStats& stats, const OwnBuckets& own, const std::vector<Day>& days,
                                        size_t lines);

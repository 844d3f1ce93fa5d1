// The statistics the findings rest on. Knows no platform.
#pragma once

#include <cstdint>
#include <vector>

// The two-sided exact sign test's p of wins against losses (ties left out).
double SignTestP(int64_t wins, int64_t losses);
// Mann–Kendall's two-sided p for a monotone trend in values taken at equal steps.
double MannKendallP(const std::vector<double>& values);
// Theil–Sen: the median of the slopes between every two values taken at places at.
double TheilSenSlope(const std::vector<double>& at, const std::vector<double>& values);
// The middle value (of an even count, the upper of the two middle ones); values not empty.
double Median(std::vector<double> values);

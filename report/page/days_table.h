// A line a row, a day a column: each day's availability on the grades'
// colours, its longest outage in the cell's title.
#pragma once

#include <string>
#include <vector>

#include "report/figures/line_figures.h"
#include "report/findings/finding.h"

// <table id="days"> under its heading, the lines in order; nothing where no line probed.
std::string DaysTable(const std::vector<LineFigures>& lines, const std::vector<size_t>& order,
                      const std::vector<TogetherFinding>& together);

// Every outage of every line, by the time each cost, with the steps that
// failed in it and how its probes failed; a stretch all lines shared one row
// marked so; as many as a person reads down, the rest counted.
#pragma once

#include <string>
#include <vector>

#include "report/figures/line_figures.h"
#include "report/findings/finding.h"

// Its heading, the threshold in words and <table id="outages">, the lines in order where their outages are as long.
std::string OutageTable(const std::vector<LineFigures>& lines, const std::vector<size_t>& order,
                        const std::vector<TogetherFinding>& together);

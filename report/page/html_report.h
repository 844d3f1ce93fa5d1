// The report as one self-contained HTML page in UTF-8: the findings in
// words, the tables, and the charts drawn by a charting library inlined into
// the page with its licence, from the buckets' data in the page itself.
// Nothing is fetched from outside. Made into out as it goes.
#pragma once

#include <string>
#include <vector>

#include "common/text_writer.h"
#include "report/figures/line_figures.h"
#include "report/findings/finding.h"

void HtmlReport(const std::vector<LineFigures>& lines, const std::vector<Finding>& findings, TextWriter& out);

// The figures of each bucket as a spreadsheet: UTF-8 with a byte-order mark,
// which Excel on a Chinese Windows needs to read it as UTF-8 at all.
#pragma once

#include <string>
#include <vector>

#include "common/text_writer.h"
#include "report/figures/line_figures.h"

void CsvExport(const std::vector<LineFigures>& lines, TextWriter& out);

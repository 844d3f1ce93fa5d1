// The report as one self-contained HTML page in UTF-8: tables, and the chart
// as inline SVG, with no script, font or picture from outside.
#pragma once

#include "common/text.h"
#include "report/log_stats.h"

struct ReportInput {
    Text logPath;        // code page 936, as given
    int64_t skipped = 0; // lines that were not lines of the log
};

// The whole page, UTF-8.
std::string HtmlReport(const ReportInput& input, const LogStats& stats);

// Code page 936 text as UTF-8, and text made safe to stand in HTML.
std::string Utf8Of(const Text& text);
std::string EscapeHtml(const std::string& utf8);

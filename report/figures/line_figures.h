// One line as the report shows it: its name and its log's path in UTF-8, the
// records its reading skipped, its finished figures and its colour on the page.
#pragma once

#include <cstdint>
#include <string>

#include "report/figures/log_stats.h"

struct LineFigures {
    std::string name, logPath;
    int64_t skipped;
    const LogStats* stats;
    const char* colour;
    int64_t staleSeconds; // how long a watched log has not grown, past the bound a watch allows; else 0
};

// One log read for the report: one line of the comparison, its log and name
// as the system gives them, how its reading went, and its figures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "report/figures/log_stats.h"
#include "report/read/log_reader.h"

struct LineReport {
    std::wstring logPath;
    std::wstring name; // what the page calls it: the log's folder
    ReadOutcome read;
    std::unique_ptr<LogStats> stats;
    int64_t staleSeconds = 0; // a watched log's newest probe this old, past the bound the watch allows
};

// One log read for the report: one line of the comparison, as the page and
// the export show it.
#pragma once

#include <memory>
#include <string>

#include "report/log_reader.h"
#include "report/log_stats.h"

struct LineReport {
    std::wstring logPath;
    std::wstring name; // what the page calls it: the log's folder
    ReadOutcome read;
    std::unique_ptr<LogStats> stats;
};

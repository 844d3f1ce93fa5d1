// Reads a log and writes its report beside it, as ping日志.html.
#pragma once

#include <cstdint>
#include <functional>

#include "common/text.h"

struct ReportOutcome {
    bool read = false;    // the log could be opened
    bool written = false; // and the report written
    Text htmlPath;
    int64_t bytes = 0, probes = 0, skipped = 0;
    int32_t connectMedian = 0, receiveMedian = 0;
};

// progress: bytes read so far of the whole, now and then (optional).
ReportOutcome MakeReport(const Text& logPath, const std::function<void(int64_t read, int64_t total)>& progress);

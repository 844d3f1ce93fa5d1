// Reads one or several logs and writes their report: one page and a
// spreadsheet export of its buckets beside it. The logs are only ever read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/text.h"
#include "report/log_reader.h"
#include "report/log_stats.h"

// One log: one line of the comparison.
struct LineReport {
    Text logPath;
    Text name; // what the page calls it: the log's folder
    ReadOutcome read;
    std::unique_ptr<LogStats> stats;
};

struct ReportOutcome {
    Text unreadable;      // the first log that could not be opened; nothing is written then
    bool written = false; // both files, each whole or not at all
    Text pagePath, csvPath;
    std::vector<LineReport> lines;
};

struct ReportRequest {
    std::vector<Text> logs; // full paths
    Text pagePath;          // empty: beside the (first) log
    // Bytes read so far of the log being read, and its size, now and then (optional).
    std::function<void(int64_t read, int64_t total)> progress;
};

ReportOutcome MakeReport(const ReportRequest& request);

// The lines' names: each log's folder; where two share it, the folder above
// it too, and so on; where whole paths are the same, a number behind.
std::vector<Text> LineNames(const std::vector<Text>& logPaths);

// The width of the chart's buckets for one of several logs that spans
// seconds with a probe every interval seconds or so: no narrower than the
// interval, so a bucket of a short log is a probe or two, and so wide that
// all the logs' buckets together keep the page small (hours or days for a
// log of months).
int64_t BucketSecondsFor(int64_t spanSeconds, double intervalSeconds, size_t logs);

// Reads one or several logs and writes their report: one page and a
// spreadsheet export of its buckets beside it. The logs are only ever read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "report/command/line_report.h"
#include "report/command/live_page.h"
#include "common/helper_threads.h"
#include "report/figures/line_figures.h"
#include "report/findings/findings.h"

struct ReportOutcome {
    bool written = false; // both files, or neither
    // The first log that could not be read whole; nothing is written then.
    std::wstring unreadLog;
    ReadOutcome unread;
    // The file that could not be written, and the system's reason.
    std::wstring unwritten;
    unsigned long writeError = 0;
    std::wstring pagePath, csvPath;
    std::vector<LineReport> lines;
    std::vector<Finding> findings;
    // Where the time went, in seconds: reading every log, finishing the figures, the findings, the
    // page and the export (made side by side, each handed to its file as it is made), and what
    // putting both in place took beyond them.
    struct Phases {
        double read = 0, finish = 0, findings = 0, page = 0, csv = 0, write = 0;
    } phases;
};

struct ReportRequest {
    std::vector<std::wstring> logs; // full paths
    std::wstring pagePath;          // empty: beside the (first) log
    // The line being read, bytes read so far of its log and its size, now and then (optional).
    std::function<void(const std::wstring& name, int64_t read, int64_t total)> progress;
};

ReportOutcome MakeReport(const ReportRequest& request);

// The width of the chart's buckets a report of logs logs gives this one: from
// its first and last lines and its size.
int64_t ChartSecondsOf(const std::wstring& log, size_t logs);

// The lines as the page and the export show them.
std::vector<LineFigures> FiguresOf(const std::vector<LineReport>& lines);

// The findings of outcome's lines, read and finished, and their page at
// pagePath and its export beside it, put in place together.
// With live, the page carries its loader and the sidecars are written with them; live then holds the
// sidecar in place, which the next change is from.
void WriteReport(ReportOutcome& outcome, const std::wstring& pagePath, HelperThreads* helpers = nullptr,
                 LivePage* live = nullptr);

// The page's place when none is given: beside the (first) log.
std::wstring PageBeside(const std::vector<std::wstring>& logs);

// The lines' names: each log's folder; where two share it, the folder above
// it too, and so on; where whole paths are the same, a number behind.
std::vector<std::wstring> LineNames(const std::vector<std::wstring>& logPaths);

// A path cut before its last backslash; empty without one.
std::wstring DirectoryOf(const std::wstring& path);

// The export beside a page: its name with .csv for its extension.
std::wstring CsvBeside(const std::wstring& page);

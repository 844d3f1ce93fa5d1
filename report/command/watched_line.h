// One log a watch follows: its figures held unfinished, each update's new
// head joined in front of them, and the page made from finished copies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "report/command/live_page.h"
#include "report/command/make_report.h"
#include "report/read/log_head.h"

struct WatchedLine {
    std::wstring path, name;
    std::unique_ptr<LogStats> held; // unfinished: newer parts join in front
    LogPlace place;
    int64_t skipped = 0;
    std::wstring problem; // why the last update could not read it
    Outage down;          // the outage under way at the newest probe, as last said; none (no probes) when up
    std::wstring recovery; // the last recovery in words, said until recoveryUntil (GetTickCount64)
    uint64_t recoveryUntil = 0;
    bool stale = false;     // its newest probe was past the bound at the last update
    uint64_t grownUntil = 0; // a stale log that grew again is said so until then (GetTickCount64)
};

// The whole log, read again; false, with the reason in line.problem, when it cannot be.
bool ReadWhole(WatchedLine& line, size_t logs);

// What the log gained, joined in front; what happened, in words, appended to said: a log read
// whole again, an outage under way at the newest probe ("线路B 断线 3分钟（20时41分起）"), a
// recovery from one.
void Update(WatchedLine& line, size_t logs, std::wstring& said);

// The figures held, finished in copies, as the page shows them.
ReportOutcome Shown(const std::vector<WatchedLine>& lines);
// The page of them; live, with its loader and sidecar.
ReportOutcome Publish(const std::vector<WatchedLine>& lines, const std::wstring& pagePath, const LivePage* live);

// Each log whose newest probe is older than the bound, on the clock the program stamps its lines by,
// marked so in shown and said ("线路B 7分钟 没有新的探测"), at every update; a stale log that
// grew again said so for a while.
void SayStale(std::vector<WatchedLine>& lines, ReportOutcome& shown, std::wstring& said);

// A log whose chart width is no longer the one a plain run would give it is
// read whole again, so the closing page is the one a plain run makes.
#include "report/command/watched_line.h"

#include "report/command/console.h"

bool ReadWhole(WatchedLine& line, size_t logs)
{
    auto held = std::make_unique<LogStats>(ChartSecondsOf(line.path, logs));
    const ReadOutcome read = ReadLogFile(line.path, *held);
    if (read.status != ReadOutcome::kWhole) {
        line.problem = read.status == ReadOutcome::kNotOpened
                           ? L"无法读取日志" + (read.error ? L": " + SystemMessage(read.error) : std::wstring())
                           : std::wstring(L"读取中断");
        return false;
    }
    line.held = std::move(held);
    line.place = {read.bytes, read.head};
    line.skipped = read.skipped;
    line.problem.clear();
    return true;
}

void Update(WatchedLine& line, size_t logs, std::wstring& said)
{
    if (ChartSecondsOf(line.path, logs) != line.held->ChartSeconds()) {
        if (ReadWhole(line, logs))
            said += line.name + L": 图表时段变了，已重新读取整个日志。";
        return;
    }
    auto fresh = std::make_unique<LogStats>(line.held->ChartSeconds());
    const HeadOutcome head = ReadLogHead(line.path, line.place, *fresh);
    switch (head.status) {
    case HeadOutcome::kGained:
        fresh->JoinOlder(*line.held);
        line.held = std::move(fresh);
        line.skipped += head.skipped;
        line.problem.clear();
        break;
    case HeadOutcome::kLost:
        if (ReadWhole(line, logs))
            said += line.name + L": 日志被截短、替换或轮换，已重新读取整个日志。";
        break;
    case HeadOutcome::kNotOpened:
        line.problem = L"无法打开日志" + (head.error ? L": " + SystemMessage(head.error) : std::wstring());
        break;
    case HeadOutcome::kCutShort:
        line.problem = L"读取中断" + (head.error ? L": " + SystemMessage(head.error) : std::wstring());
        break;
    }
}

ReportOutcome Publish(const std::vector<WatchedLine>& lines, const std::wstring& pagePath, const LivePage* live)
{
    ReportOutcome outcome;
    for (const WatchedLine& line : lines) {
        LineReport shown;
        shown.logPath = line.path;
        shown.name = line.name;
        shown.read.status = ReadOutcome::kWhole;
        shown.read.skipped = line.skipped;
        shown.stats = line.held->Copy();
        shown.stats->Finish();
        outcome.lines.push_back(std::move(shown));
    }
    WriteReport(outcome, pagePath, nullptr, live);
    return outcome;
}


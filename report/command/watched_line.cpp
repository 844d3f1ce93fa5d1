// A log whose chart width is no longer the one a plain run would give it is
// read whole again, so the closing page is the one a plain run makes.
#include "report/command/watched_line.h"

#include <windows.h>

#include <algorithm>

#include "logfile/timestamp.h"
#include "report/command/console.h"
#include "report/figures/probe_interval.h"
#include "report/findings/rules.h"
#include "report/read/encoding.h"

namespace {

// How long a recovery, or a log's growing again, stays said.
constexpr uint64_t kRecoverySaidMs = 60000;
// A log whose newest probe is older than this many of its intervals, and than kStaleLeastSeconds, has
// stopped growing: its program closed, or its machine asleep. Far more than a busy machine delays a probe.
constexpr double kStaleIntervals = 10;
constexpr int64_t kStaleLeastSeconds = 60;

// Whole minutes once there is one, else seconds, as a person says how long a line was down.
std::wstring Span(int64_t seconds)
{
    return seconds >= 60 ? std::to_wstring(seconds / 60) + L"分钟" : std::to_wstring(seconds) + L"秒";
}

// How long ago, in the largest whole unit that says it.
std::wstring Ago(int64_t seconds)
{
    if (seconds < 3600)
        return Span(seconds);
    return seconds < 2 * 86400 ? std::to_wstring(seconds / 3600) + L"小时" : std::to_wstring(seconds / 86400) + L"天";
}

int64_t NowOnTheLogsClock()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return SecondsOf({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
}

std::wstring Since(int64_t seconds, bool ongoing)
{
    const LocalDateTime t = DateTimeOfSeconds(seconds);
    return std::to_wstring(t.hour) + L"时" + std::to_wstring(t.minute) + L"分起" + (ongoing ? L"至今" : L"");
}

// The outage under way at the line's newest probe, where it is long enough to be one.
Outage DownNow(const LogStats& held)
{
    const Outage head = held.Outages().Head();
    return head.Seconds() >= kOutageSeconds ? head : Outage();
}

// An outage under way is said every update, so the console and the page's title show it while it lasts;
// a recovery for a while after, so a page that loads every period cannot miss it.
void SayOutage(WatchedLine& line, std::wstring& said)
{
    const Outage now = DownNow(*line.held);
    const uint64_t tick = GetTickCount64();
    if (now.probes > 0) {
        line.recovery.clear();
    } else if (line.down.probes > 0) {
        line.recovery = line.name + L" 恢复，断线 " + Span(line.down.Seconds()) + L"（" + Since(line.down.from, false) + L"）。";
        line.recoveryUntil = tick + kRecoverySaidMs;
    }
    if (now.probes > 0)
        said += line.name + L" 断线 " + Span(now.Seconds()) + L"（" + Since(now.from, true) + L"）。";
    else if (!line.recovery.empty() && tick < line.recoveryUntil)
        said += line.recovery;
    line.down = now;
}

} // namespace

bool ReadWhole(WatchedLine& line, size_t logs)
{
    auto held = std::make_unique<LogStats>(ChartSecondsOf(line.path, logs), kOutageSeconds);
    const ReadOutcome read = ReadLogFile(line.path, *held);
    if (read.status != ReadOutcome::kWhole) {
        line.problem = read.status == ReadOutcome::kNotOpened
                           ? L"无法读取日志" + (read.error ? L": " + SystemMessage(read.error) : std::wstring())
                           : std::wstring(L"读取中断");
        return false;
    }
    line.held = std::move(held);
    line.place = {read.taken, read.head, {}, 0};
    line.skipped = read.skipped;
    line.problem.clear();
    return true;
}

void Update(WatchedLine& line, size_t logs, std::wstring& said)
{
    auto fresh = std::make_unique<LogStats>(line.held->ChartSeconds(), kOutageSeconds);
    const HeadOutcome head = ReadLogHead(line.path, line.place, *fresh);
    switch (head.status) {
    case HeadOutcome::kNotOpened:
        line.problem = L"无法打开日志" + (head.error ? L": " + SystemMessage(head.error) : std::wstring());
        return;
    case HeadOutcome::kCutShort:
        line.problem = L"读取中断" + (head.error ? L": " + SystemMessage(head.error) : std::wstring());
        return;
    case HeadOutcome::kLost:
        if (ReadWhole(line, logs))
            said += line.name + L": 日志被截短、替换或轮换，已重新读取整个日志。";
        return;
    case HeadOutcome::kMisread:
        // The lines the last update took were not the log's: the whole log has them as they are.
        if (ReadWhole(line, logs))
            SayOutage(line, said);
        return;
    case HeadOutcome::kGained:
        break;
    }
    if (ChartSecondsOf(line.path, logs) != line.held->ChartSeconds()) {
        if (ReadWhole(line, logs))
            said += line.name + L": 图表时段变了，已重新读取整个日志。";
        return;
    }
    fresh->JoinOlder(*line.held);
    line.held = std::move(fresh);
    line.skipped += head.skipped;
    line.problem.clear();
    SayOutage(line, said);
}

ReportOutcome Shown(const std::vector<WatchedLine>& lines)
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
    return outcome;
}

ReportOutcome Publish(const std::vector<WatchedLine>& lines, const std::wstring& pagePath, const LivePage* live)
{
    ReportOutcome outcome = Shown(lines);
    WriteReport(outcome, pagePath, nullptr, live);
    return outcome;
}

void SayStale(std::vector<WatchedLine>& lines, ReportOutcome& shown, std::wstring& said)
{
    const int64_t now = NowOnTheLogsClock();
    const uint64_t tick = GetTickCount64();
    for (size_t i = 0; i < lines.size(); ++i) {
        WatchedLine& line = lines[i];
        const LogStats& stats = *shown.lines[i].stats;
        if (stats.Counts().Probes() == 0)
            continue;
        const int64_t age = now - stats.Counts().Newest();
        const double bound = std::max<double>(kStaleLeastSeconds, kStaleIntervals * ProbeInterval(stats));
        const bool stale = static_cast<double>(age) > bound;
        if (line.stale && !stale)
            line.grownUntil = tick + kRecoverySaidMs;
        line.stale = stale;
        if (stale) {
            shown.lines[i].staleSeconds = age;
            said += line.name + L" " + Ago(age) + L" 没有新的探测。";
        } else if (tick < line.grownUntil) {
            said += line.name + L" 又有新的探测。";
        }
    }
}

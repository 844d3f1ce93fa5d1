// Each log's figures are held unfinished, the new head of every update joined
// in front of them; a finished copy of them makes each page. A log that
// cannot be followed (cut, replaced, rotated, or its chart's width no longer
// the one a plain run would give it) is read whole once more, and said so.
// The stop is a flag and an event set by the console's handler; the watch
// ends its update, writes the closing page and returns.
#include "report/command/watch.h"

#include <windows.h>

#include <shellapi.h>

#include <atomic>
#include <memory>

#include "common/unique_handle.h"
#include "report/command/console.h"
#include "report/command/make_report.h"
#include "report/read/encoding.h"
#include "report/command/watched_line.h"

namespace {

// Set from the console's handler thread; the watch's wait ends on it.
std::atomic<bool> g_stopping{false};
HANDLE g_stop = nullptr;
// Set once the closing page is in place: a console closing ends the process as soon as its handler returns.
HANDLE g_closed = nullptr;
// What a console's close leaves for the closing page: the system ends the process after some seconds.
constexpr DWORD kCloseWait = 4000;

BOOL WINAPI OnConsoleEvent(DWORD kind)
{
    g_stopping = true;
    SetEvent(g_stop);
    if (kind == CTRL_CLOSE_EVENT || kind == CTRL_LOGOFF_EVENT || kind == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(g_closed, kCloseWait);
    return TRUE;
}

// The handler is the watch's for as long as it runs: after it the events it sets are gone, and Ctrl+C
// ends the process as it would any other.
struct ConsoleEventsHandled {
    ConsoleEventsHandled() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }
    ~ConsoleEventsHandled() { SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }
    ConsoleEventsHandled(const ConsoleEventsHandled&) = delete;
    ConsoleEventsHandled& operator=(const ConsoleEventsHandled&) = delete;
};

// As the log and the page write a stamp.
std::wstring NewestOf(const LogStats& stats)
{
    return stats.Counts().Probes() == 0 ? L"-" : WideOfUtf8(Utf8Stamp(stats.Counts().Newest()));
}

// The console's one line: each line's newest probe, or why it could not be read; and what the page did.
std::wstring StatusOf(const std::vector<WatchedLine>& lines, const ReportOutcome& page)
{
    std::wstring status;
    for (const WatchedLine& line : lines)
        status += line.name + L" " + (line.problem.empty() ? NewestOf(*line.held) : L"(" + line.problem + L")") + L"  ";
    if (!page.written)
        status += L"无法写入报告: " + page.unwritten + L": " + SystemMessage(page.writeError);
    return status;
}

// Rewritten in place: the line before is blanked where the new one is shorter.
void ShowStatus(const std::wstring& status, size_t& shown)
{
    std::wstring padded = status;
    if (padded.size() < shown)
        padded.append(shown - padded.size(), L' ');
    shown = status.size();
    Say(Stream::kError, L"\r" + padded);
}

// The live page of the lines as they stand, what this update said with what their logs' age says.
ReportOutcome PublishLive(std::vector<WatchedLine>& lines, const std::wstring& pagePath, LivePage& live, std::wstring& said)
{
    ReportOutcome page = Shown(lines);
    SayStale(lines, page, said);
    live.said = Utf8Of(said);
    WriteReport(page, pagePath, nullptr, &live);
    return page;
}

} // namespace

int RunWatch(const WatchRequest& request)
{
    UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle closed(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    g_stop = stop.Get();
    g_closed = closed.Get();
    const ConsoleEventsHandled handled;

    const std::wstring pagePath = request.pagePath.empty() ? PageBeside(request.logs) : request.pagePath;
    LivePage live;
    live.sidecarPath = pagePath + L".live.js";
    const size_t slash = live.sidecarPath.rfind(L'\\');
    live.sidecarName = Utf8Of(slash == std::wstring::npos ? live.sidecarPath : live.sidecarPath.substr(slash + 1));
    live.everySeconds = request.everySeconds;

    std::vector<WatchedLine> lines;
    const std::vector<std::wstring> names = LineNames(request.logs);
    for (size_t i = 0; i < request.logs.size(); ++i) {
        lines.push_back({request.logs[i], names[i], nullptr, {}, 0, {}, {}, {}, 0});
        if (!ReadWhole(lines.back(), request.logs.size())) {
            Say(Stream::kError, lines.back().problem + L": " + request.logs[i] + L"\n");
            return 1;
        }
    }
    std::wstring said;
    ReportOutcome page = PublishLive(lines, pagePath, live, said);
    if (!page.written) {
        Say(Stream::kError, L"无法写入报告: " + page.unwritten + L": " + SystemMessage(page.writeError) + L"\n");
        return 1;
    }
    Say(Stream::kOut, L"报告: " + pagePath + L"\n监视中，每 " + std::to_wstring(request.everySeconds) +
                          L" 秒更新一次；按 Ctrl+C 结束。\n");
    if (request.open)
        ShellExecuteW(nullptr, L"open", pagePath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    size_t shown = 0;
    ShowStatus(StatusOf(lines, page) + said, shown);
    while (!g_stopping && WaitForSingleObject(stop.Get(), static_cast<DWORD>(request.everySeconds) * 1000) == WAIT_TIMEOUT) {
        said.clear();
        for (WatchedLine& line : lines)
            Update(line, request.logs.size(), said);
        page = PublishLive(lines, pagePath, live, said);
        ShowStatus(StatusOf(lines, page) + said, shown);
    }
    // The closing page is the one a plain run makes of the logs as they now stand, so each is read whole
    // once more: a head found again among lines the same to the byte (probes at interval 0 within one
    // second) may stand a line off where a move was under way. The sidecar goes, and the open page says
    // the watch ended.
    for (WatchedLine& line : lines)
        ReadWhole(line, request.logs.size());
    page = Publish(lines, pagePath, nullptr);
    DeleteFileW(StampBeside(live.sidecarPath).c_str());
    DeleteFileW(live.sidecarPath.c_str());
    Say(Stream::kError, L"\n");
    if (!page.written)
        Say(Stream::kError, L"无法写入报告: " + page.unwritten + L": " + SystemMessage(page.writeError) + L"\n");
    else
        Say(Stream::kOut, L"监视结束。报告: " + pagePath + L"\n");
    SetEvent(closed.Get());
    return page.written ? 0 : 1;
}

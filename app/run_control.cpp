// A run is a worker thread that is asked to stop, never killed: a killed thread
// would leave its socket, its file and its memory behind, and could cut a log
// line in the middle of moving the file's blocks.
//
// A press of "停止" marks the run stopped and signals its event. Whether a
// line is still shown is decided on the UI thread, so a press and an append
// never interleave; a log line is begun only while the run is not stopped, and
// once begun it is finished. Every wait of a probe and of the pause ends on the
// run's stop event too, so a stopped worker closes its connection, sends
// nothing more and is gone within milliseconds wherever it stood. A new run's
// worker begins only once the worker before it has ended, so two runs never
// overlap, not even by one connection.
#include "app/run_control.h"

#include <atomic>
#include <memory>

#include "app/app_messages.h"
#include "app/application.h"
#include "app/interval.h"
#include "app/main_window.h"
#include "app/wait.h"
#include "common/run_directory.h"
#include "common/texts.h"
#include "common/unique_handle.h"
#include "logfile/log_file.h"
#include "probe/resolve.h"
#include "probe/web_probe.h"

namespace {

struct Run {
    UniqueHandle stopEvent{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<bool> stopped{false}; // written by the UI thread, read by both
    // The worker of the run before, set by the UI thread before this run's worker starts.
    UniqueHandle predecessor;

    bool IsStopped() const { return stopped.load(); }
    void Stop()
    {
        stopped = true;
        SetEvent(stopEvent.Get());
    }
};

// UI thread only. The worker handle keeps the last worker until the next start
// hands it to the new run, whose worker waits for it to end.
std::shared_ptr<Run> g_currentRun;
UniqueHandle g_workerHandle;

// Held while a log line is written. Never destroyed: a worker finishing a
// blocking call may reach it while the process is exiting.
CRITICAL_SECTION& LogFileGate()
{
    static CRITICAL_SECTION* const gate = [] {
        CRITICAL_SECTION* created = new CRITICAL_SECTION;
        InitializeCriticalSection(created);
        return created;
    }();
    return *gate;
}

bool ShowResultLine(Run& run, const Text& line)
{
    Text display = line + "\r\n";
    return SendMessageA(MainWindowHandle(), WM_APP_RESULT_LINE, reinterpret_cast<WPARAM>(&run),
                        reinterpret_cast<LPARAM>(display.c_str())) == 1;
}

bool WriteResultLine(const Run& run, const Text& line, const Text& path)
{
    EnterCriticalSection(&LogFileGate());
    bool write = !run.IsStopped();
    if (write)
        AppendLogFileLine(line, path);
    LeaveCriticalSection(&LogFileGate());
    return write;
}

void RunProbeLoop(Run& run)
{
    // Not interrupted by this run's stop: a stopped run must not end before the
    // one before it, or a third could overlap with that one.
    if (run.predecessor.IsValid())
        WaitForSingleObject(run.predecessor.Get(), INFINITE);
    run.predecessor.Reset();
    // A press of 停止 during the set-up ends the run before its next step.
    const Text host = GetControlText(kAddress);
    if (run.IsStopped())
        return;
    const Text address = ResolveHostToIPv4Text(host);
    if (run.IsStopped())
        return;
    const Text logPath = GetRunDirectory() + texts::kLogFileName;
    const int32_t interval = TextToInteger(GetControlText(kInterval));
    while (!run.IsStopped()) {
        const Text line = ProbeWebAccess(address, run.stopEvent.Get());
        if (!ShowResultLine(run, line) || !WriteResultLine(run, line, logPath))
            return;
        if (!WaitWithMessages(interval, 0, run.stopEvent.Get()))
            return;
    }
}

DWORD WINAPI WorkerMain(void* parameter)
{
    std::unique_ptr<std::shared_ptr<Run>> owned(static_cast<std::shared_ptr<Run>*>(parameter));
    std::shared_ptr<Run> run = std::move(*owned);
    owned.reset();
    RunProbeLoop(*run);
    return 0;
}

void StartRun()
{
    g_currentRun = std::make_shared<Run>();
    g_currentRun->predecessor = std::move(g_workerHandle);
    auto* parameter = new std::shared_ptr<Run>(g_currentRun);
    g_workerHandle = UniqueHandle(CreateThread(nullptr, 0, WorkerMain, parameter, 0, nullptr));
    if (!g_workerHandle.IsValid()) {
        delete parameter;
        g_workerHandle = std::move(g_currentRun->predecessor); // still the one to wait for
    }
}

void StopRun()
{
    if (g_currentRun)
        g_currentRun->Stop();
    // Nothing waits on the worker here: its waits end on the stop, and it leaves by itself.
    g_currentRun.reset();
}

} // namespace

void OnStartStopClicked()
{
    if (GetControlText(kButton1) == texts::kStop) {
        StopRun();
        SetControlText(kButton1, texts::kStart);
    } else {
        StartRun();
        SetControlText(kButton1, texts::kStop);
    }
}

LRESULT OnResultLine(WPARAM run, LPARAM displayText)
{
    const Run* current = g_currentRun.get();
    LogView* view = ApplicationLogView();
    // A line that reaches a closing window is dropped too, so it is not written to the file either.
    if (!current || reinterpret_cast<const Run*>(run) != current || current->IsStopped() || !view ||
        !IsWindow(MainWindowHandle()))
        return 0;
    view->Append(reinterpret_cast<const char*>(displayText));
    return 1;
}

void EndRunForShutdown()
{
    StopRun();
    // Every run is stopped now, so no worker begins another line; wait out one under way.
    EnterCriticalSection(&LogFileGate());
    LeaveCriticalSection(&LogFileGate());
}

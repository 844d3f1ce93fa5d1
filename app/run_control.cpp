// A run is a worker thread that is asked to stop, never killed: a killed thread
// would leave its socket, its file and its memory behind, and could cut a log
// line in the middle of moving the file's blocks.
//
// A press of "停止" marks the run stopped and signals its event. Whether a
// line is still shown is decided on the UI thread, so a press and an append
// never interleave; a log line is begun only while the run is not stopped, and
// once begun it is finished. A worker inside a blocking socket call finishes the
// call and leaves without using its result.
#include "app/run_control.h"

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
    volatile LONG stopped = 0;

    bool IsStopped() const { return InterlockedCompareExchange(const_cast<LONG*>(&stopped), 0, 0) != 0; }
    void Stop()
    {
        InterlockedExchange(&stopped, 1);
        SetEvent(stopEvent.Get());
    }
};

// UI thread only.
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
    const Text address = ResolveHostToIPv4Text(GetControlText(kAddress));
    const Text logPath = GetRunDirectory() + texts::kLogFileName;
    const int32_t interval = TextToInteger(GetControlText(kInterval));
    while (!run.IsStopped()) {
        const Text line = ProbeWebAccess(address);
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
    auto* parameter = new std::shared_ptr<Run>(g_currentRun);
    g_workerHandle = UniqueHandle(CreateThread(nullptr, 0, WorkerMain, parameter, 0, nullptr));
    if (!g_workerHandle.IsValid())
        delete parameter;
}

void StopRun()
{
    if (g_currentRun)
        g_currentRun->Stop();
    g_currentRun.reset();
    // Nothing waits on the worker: it ends by itself once its current call returns.
    g_workerHandle.Reset();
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

// A run is a worker thread that is asked to stop, never killed: a killed thread
// would leave its socket, its file and its memory behind, and could cut a log
// line in the middle of moving the file's blocks.
//
// A press of "停止" marks the run stopped and signals its event. Whether a
// line is still shown is decided on the UI thread, so a press and an append
// never interleave; a log line is begun only while the run is not stopped, and
// once begun it is finished. Every wait of a probe and of the pause ends on the
// run's stop event too, so a stopped worker closes its connection, sends
// nothing more and is gone within milliseconds wherever it stood; a name
// lookup, which cannot be cancelled, is left to finish on its own thread. A new
// run's worker begins only once the worker before it has ended, so two runs
// never overlap, not even by one connection, and none waits for another's lookup.
//
// What a worker still finishing a step may touch after its run, or the whole
// program, has ended, and why that is safe:
// - its Run, and through it the log-file gate: shared with the worker, so they
//   live until the worker's last step is done;
// - the window handles it was given: a message to a destroyed window fails at once;
// - nothing of a lookup it walked away from: that thread owns its own share of it;
// - the probe request and the run directory: never destroyed, for this reason.
#include "app/run_control.h"

#include <atomic>

#include "app/app_messages.h"
#include "app/interval.h"
#include "app/wait.h"
#include "app/window_text.h"
#include "common/critical_section.h"
#include "common/shared_thread.h"
#include "logfile/log_file.h"
#include "probe/stoppable_resolve.h"
#include "probe/web_probe.h"

// Held while a log line is written, so that shutdown can wait out one under way.
struct LogFileGate {
    CriticalSection section;
};

struct RunController::Run {
    RunWindows windows;
    Text logPath;
    std::shared_ptr<LogFileGate> logFileGate;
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

namespace {

using Run = RunController::Run;

bool ShowResultLine(Run& run, const Text& line)
{
    Text display = line + "\r\n";
    return SendMessageA(run.windows.window, WM_APP_RESULT_LINE, reinterpret_cast<WPARAM>(&run),
                        reinterpret_cast<LPARAM>(display.c_str())) == 1;
}

bool WriteResultLine(const Run& run, const Text& line)
{
    CriticalSectionLock lock(run.logFileGate->section);
    if (run.IsStopped())
        return false;
    PrependLogFileLine(line, run.logPath);
    return true;
}

void RunProbeLoop(Run& run)
{
    // Not interrupted by this run's stop: a stopped run must not end before the
    // one before it, or a third could overlap with that one.
    if (run.predecessor.IsValid())
        WaitForSingleObject(run.predecessor.Get(), INFINITE);
    run.predecessor.Reset();
    // A press of 停止 during the set-up ends the run before its next step.
    const Text host = ReadWindowText(run.windows.address);
    if (run.IsStopped())
        return;
    Text address;
    if (!ResolveUnlessStopped(host, run.stopEvent.Get(), address) || run.IsStopped())
        return;
    const int32_t interval = TextToInteger(ReadWindowText(run.windows.interval));
    while (!run.IsStopped()) {
        const Text line = ProbeWebAccess(address, run.stopEvent.Get());
        if (!ShowResultLine(run, line) || !WriteResultLine(run, line))
            return;
        if (!WaitWithMessages(interval, 0, run.stopEvent.Get()))
            return;
    }
}

} // namespace

RunController::RunController(LogView& view, Text logPath)
    : view_(view), logPath_(std::move(logPath)), logFileGate_(std::make_shared<LogFileGate>())
{
}

void RunController::StartRun(const RunWindows& windows)
{
    current_ = std::make_shared<Run>();
    current_->windows = windows;
    current_->logPath = logPath_;
    current_->logFileGate = logFileGate_;
    current_->predecessor = std::move(worker_);
    worker_ = StartSharingThread(current_, RunProbeLoop);
    if (!worker_.IsValid())
        worker_ = std::move(current_->predecessor); // still the one to wait for
}

void RunController::Stop()
{
    if (current_)
        current_->Stop();
    // Nothing waits on the worker here: its waits end on the stop, and it leaves by itself.
    current_.reset();
}

RunState RunController::OnStartStopClicked(bool running, const RunWindows& windows)
{
    if (running) {
        Stop();
        return RunState::kIdle;
    }
    StartRun(windows);
    return RunState::kRunning;
}

LRESULT RunController::OnResultLine(WPARAM run, LPARAM displayText)
{
    const Run* current = current_.get();
    if (!current || reinterpret_cast<const Run*>(run) != current || current->IsStopped())
        return 0;
    view_.Append(reinterpret_cast<const char*>(displayText));
    return 1;
}

void RunController::EndForShutdown()
{
    Stop();
    // Every run is stopped now, so no worker begins another line; wait out one under way.
    CriticalSectionLock lock(logFileGate_->section);
}

bool RunController::AwaitWorkerGone(DWORD milliseconds) const
{
    return !worker_.IsValid() || WaitForSingleObject(worker_.Get(), milliseconds) == WAIT_OBJECT_0;
}

// The start/stop switch and the measurement worker it runs.
#pragma once

#include <windows.h>

#include <memory>

#include "app/log_view.h"
#include "common/text.h"
#include "common/unique_handle.h"

// The controls a run reads and the window its result lines are shown through.
struct RunWindows {
    HWND window;   // receives WM_APP_RESULT_LINE
    HWND address;  // 地址, read once by each worker
    HWND interval; // 间隔, read once by each worker
};

enum class RunState { kIdle, kRunning };

// Owns the current run, the worker handle and the log-file gate. Used on the
// UI thread only; a worker reaches the window through messages alone. It
// knows no caption: the window shows the state each call returns.
class RunController {
public:
    // logPath: the file every run writes its lines to.
    RunController(LogView& view, Text logPath);
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // The click of 按钮1, given whether a run is in progress: ends it if so,
    // starts one otherwise. Returns the state the click leaves.
    RunState OnStartStopClicked(bool running, const RunWindows& windows);

    // A worker's result line reaching the UI thread; shown only while its run
    // is current. 1 when it was shown, 0 when its run has ended.
    LRESULT OnResultLine(WPARAM run, LPARAM displayText);

    // Ends a run in progress at once, as a press of 停止 does, without waiting
    // for its worker; the button is left as it is.
    void Stop();

    // Ends a run in progress and waits until no log line is half-written.
    void EndForShutdown();

    // Waits, at most milliseconds, until the last worker has left; true once it has. Only once the
    // window is gone: a worker on its way out may still send it its last line.
    bool AwaitWorkerGone(DWORD milliseconds) const;

    struct Run;

private:
    void StartRun(const RunWindows& windows);

    LogView& view_;
    const Text logPath_;
    std::shared_ptr<Run> current_;
    // The last worker, kept until the next start hands it to the new run,
    // whose worker waits for it to end.
    UniqueHandle worker_;
    std::shared_ptr<struct LogFileGate> logFileGate_;
};

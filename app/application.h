// Start-up, the message loop and shutdown of the whole program.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "app/log_view.h"
#include "app/main_window.h"
#include "app/run_control.h"
#include "common/network_session.h"

// The program in the order it starts: the network, the run directory, the
// single log view, the run controller, the window. Tests open one per test.
class Application {
public:
    // What each start-up probe does with the address box's text: the probe
    // itself, unless a test stands in front of it to see the probes made.
    using StartupProbe = std::function<void(const Text& address)>;

    // logPath: where the runs write their lines; empty for the program's own,
    // ping日志.log beside the exe. A test gives each program a file of its own.
    explicit Application(StartupProbe startupProbe = nullptr, Text logPath = Text());
    ~Application() { Close(); }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up up to the window shown; false when the window could not be created.
    bool Open(HINSTANCE instance);
    // The retrieve, translate and dispatch loop, until WM_QUIT.
    void RunMessageLoop();
    // Shutdown once the window is gone (a window still open is destroyed
    // first): the run is ended, the log view disposed of, the network stopped.
    // A second call does nothing.
    void Close();

    MainWindow& Window() { return *window_; }
    // One message handed on as the loop does: the window's keyboard rules first.
    void Deliver(const MSG& message);
    // Those rules alone: true when they took the message.
    bool Filter(const MSG& message);

private:
    // The window's created event: binds the log view and makes the three start-up probes.
    void OnMainWindowCreated(MainWindow& window);

    StartupProbe startupProbe_;
    Text logPath_;
    bool open_ = false;
    std::unique_ptr<NetworkSession> network_;
    std::unique_ptr<LogView> logView_;
    std::unique_ptr<RunController> runs_;
    std::unique_ptr<MainWindow> window_;
};

// The whole program; returns the process exit code.
int RunApplication(HINSTANCE instance);

// The order of start-up matters: the network first, then the run directory,
// then the log view, so the window's created event finds all three in place.
// At shutdown the run ends before the log view goes, so nothing can reach it.
#include "app/application.h"

#include "app/message_pump.h"
#include "common/program_texts.h"
#include "common/run_directory.h"
#include "probe/web_probe.h"

namespace {

constexpr int kLogViewMaximum = 50000;
constexpr int kStartupProbes = 3;
constexpr DWORD kWorkerLeavesWithinMs = 2000;

} // namespace

Application::Application(StartupProbe startupProbe, Text logPath)
    : startupProbe_(std::move(startupProbe)), logPath_(std::move(logPath))
{
    if (!startupProbe_)
        startupProbe_ = [](const Text& address) { ProbeWebAccess(address); };
}

void Application::OnMainWindowCreated(MainWindow& window)
{
    logView_->Attach(window.ControlHandle(kLogEdit), kLogViewMaximum);
    // The box holds a host name, which the probe's client does not look up, so
    // these end at their connect step; their lines are not kept.
    for (int i = 0; i < kStartupProbes; ++i)
        startupProbe_(window.GetControlText(kAddress));
}

bool Application::Open(HINSTANCE instance)
{
    // Version 1.0 is all the probe's blocking calls need; a failed start-up
    // already shows as a failed connect in every probe.
    network_ = std::make_unique<NetworkSession>(MAKEWORD(1, 0));
    InitRunDirectory();
    if (logPath_.empty())
        logPath_ = GetRunDirectory() + texts::kLogFileName;
    logView_ = std::make_unique<LogView>();
    runs_ = std::make_unique<RunController>(*logView_, logPath_);
    window_ = std::make_unique<MainWindow>(*runs_, [this](MainWindow& window) { OnMainWindowCreated(window); });
    // A window that cannot be created ends the program at once, without the shutdown steps.
    open_ = window_->Create(instance);
    return open_;
}

bool Application::Filter(const MSG& message)
{
    return window_ && window_->PreTranslate(message);
}

void Application::Deliver(const MSG& message)
{
    DeliverMessage(message, [this](const MSG& m) { return Filter(m); });
}

void Application::RunMessageLoop()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        Deliver(message);
}

void Application::Close()
{
    if (!open_)
        return;
    open_ = false;
    window_.reset();
    runs_->EndForShutdown();
    // The network stops only once the worker has left it: one still leaving a probe's receive would
    // use its socket after the clean-up. It leaves within milliseconds of the stop; the bound is for
    // a fault, so that the close never hangs on one.
    runs_->AwaitWorkerGone(kWorkerLeavesWithinMs);
    runs_.reset();
    logView_.reset();
    network_.reset();
}

int RunApplication(HINSTANCE instance)
{
    Application application;
    if (!application.Open(instance)) {
        MessageBoxA(nullptr, texts::kStartupFailed, texts::kWindowTitle, MB_OK | MB_ICONERROR);
        return -1;
    }
    application.RunMessageLoop();
    application.Close();
    return 0;
}

// The order of start-up matters: the network first, then the run directory,
// then the log view, so the window's created event finds all three in place.
#include "app/application.h"

#include <memory>

#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/run_control.h"
#include "common/run_directory.h"
#include "common/texts.h"
#include "probe/network.h"
#include "probe/web_probe.h"

namespace {

constexpr int kLogViewMaximum = 50000;
constexpr int kStartupProbes = 3;

std::unique_ptr<LogView> g_logView;

} // namespace

LogView* ApplicationLogView()
{
    return g_logView.get();
}

void OnMainWindowCreated()
{
    g_logView->Attach(ControlHandle(kLogEdit), kLogViewMaximum);
    // The box holds a host name, which the probe's client does not look up, so
    // these end at their connect step; their lines are not kept.
    for (int i = 0; i < kStartupProbes; ++i)
        ProbeWebAccess(GetControlText(kAddress));
}

bool OpenApplication(HINSTANCE instance)
{
    StartNetwork();
    InitRunDirectory();
    g_logView = std::make_unique<LogView>();
    return BuildMainWindow(instance);
}

void CloseApplication()
{
    EndRunForShutdown();
    g_logView.reset();
    StopNetwork();
}

void DispatchLoopMessage(const MSG& message)
{
    if (HandleMainWindowKey(message))
        return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void RunMessageLoop()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchLoopMessage(message);
}

int RunApplication(HINSTANCE instance)
{
    if (!OpenApplication(instance)) {
        MessageBoxA(nullptr, texts::kStartupFailed, texts::kWindowTitle, MB_OK | MB_ICONERROR);
        return -1;
    }
    RunMessageLoop();
    CloseApplication();
    return 0;
}

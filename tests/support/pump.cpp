// Waits on the queue, never a fixed sleep, so a test ends as soon as its condition holds.
#include "tests/support/pump.h"

#include <windows.h>

#include "app/application.h"
#include "app/message_pump.h"

namespace {

// The test thread's own choice, set by the program under test while it is open.
Application* g_pumped = nullptr;

// A WM_QUIT stays queued: tests look for it.
void ServeQueue()
{
    if (g_pumped)
        ServePendingMessages([](const MSG& message) { return g_pumped->Filter(message); });
    else
        ServePendingMessages();
}

} // namespace

void SetPumpedApplication(Application* application)
{
    g_pumped = application;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        ServeQueue();
        if (done())
            return true;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= static_cast<DWORD>(timeoutMs))
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(int milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

// The wake mask is 0xFF, not QS_ALLINPUT: raw input does not end a pause. An
// amount of 0 or less is an absolute time long past, so the wait returns at once.
#include "app/wait.h"

#include "app/message_pump.h"
#include "common/unique_handle.h"

namespace {

constexpr DWORD kWakeMask = 0xFF;
constexpr double kMultipliers[] = {1.0, 1000.0, 60000.0, 3600000.0};

} // namespace

void ProcessPendingMessages()
{
    ServePendingMessages();
}

bool WaitWithMessages(int32_t amount, uint32_t unit, HANDLE stop)
{
    double multiplier = unit < 4 ? kMultipliers[unit] : 1.0;
    LARGE_INTEGER due;
    due.QuadPart = static_cast<LONGLONG>(amount * multiplier * -10000.0);

    UniqueHandle timer(CreateWaitableTimerA(nullptr, FALSE, nullptr));
    // Without a timer there is nothing to wait on; returning keeps the caller alive.
    if (!timer.IsValid() || !SetWaitableTimer(timer.Get(), &due, 0, nullptr, nullptr, FALSE))
        return true;

    HANDLE handles[2] = {timer.Get(), stop};
    DWORD count = stop ? 2 : 1;
    for (;;) {
        DWORD result = MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, kWakeMask);
        if (result == WAIT_OBJECT_0)
            return true;
        if (stop && result == WAIT_OBJECT_0 + 1)
            return false;
        if (result == WAIT_FAILED)
            return true; // waiting again would spin
        ProcessPendingMessages();
    }
}

// The pause between probes: a kernel timer that keeps the queue served.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/wait.h"
#include "app/window_class.h"
#include "common/unique_handle.h"

namespace {

uint64_t ThreadCpu100ns()
{
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto value = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return value(kernel) + value(user);
}

int g_served = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 7)
        ++g_served;
    return DefWindowProcA(window, message, wParam, lParam);
}

struct Delayed {
    DWORD delayMs;
    HWND window;  // posts WM_APP + 7 to it, when set
    HANDLE event; // signals it, when set
};

DWORD WINAPI AfterDelay(void* parameter)
{
    auto* job = static_cast<Delayed*>(parameter);
    Sleep(job->delayMs);
    if (job->window)
        PostMessageA(job->window, WM_APP + 7, 0, 0);
    if (job->event)
        SetEvent(job->event);
    return 0;
}

// Runs the job on a thread of its own, which is waited for however the test ends.
class DelayedJob {
public:
    explicit DelayedJob(Delayed job) : job_(job), thread_(CreateThread(nullptr, 0, AfterDelay, &job_, 0, nullptr)) {}
    ~DelayedJob() { Finish(); }
    void Finish() { WaitForSingleObject(thread_.Get(), 5000); }

private:
    Delayed job_;
    UniqueHandle thread_;
};

} // namespace

// A wait that spins burns at least a third of a core through its whole length,
// even with both cores busy; a kernel wait burns next to nothing. Wine counts
// a thread's time in 10 ms ticks.
constexpr uint64_t kSpinCpu100ns = 80 * 10000;

TEST(WaitWithMessages, LastsTheIntervalAndTakesNoProcessorTime)
{
    uint64_t cpuBefore = ThreadCpu100ns();
    DWORD start = GetTickCount();
    EXPECT_TRUE(WaitWithMessages(500));
    DWORD elapsed = GetTickCount() - start;
    uint64_t cpu = ThreadCpu100ns() - cpuBefore;
    EXPECT_GE(elapsed, 485u);
    EXPECT_LT(elapsed, 5000u) << "the timer never ended the wait";
    EXPECT_LT(cpu, kSpinCpu100ns) << "the wait used " << cpu / 10000 << " ms of processor time";
}

TEST(WaitWithMessages, UnitsScaleTheAmount)
{
    DWORD start = GetTickCount();
    EXPECT_TRUE(WaitWithMessages(1, 1)); // one second
    EXPECT_GE(GetTickCount() - start, 985u);
}

TEST(WaitWithMessages, ZeroAndNegativeAmountsReturnAtOnce)
{
    // Read as a relative time, -5000 would pause 5 s, and INT32_MIN for weeks.
    for (int32_t amount : {0, -1, -5000, INT32_MIN}) {
        DWORD start = GetTickCount();
        EXPECT_TRUE(WaitWithMessages(amount));
        EXPECT_LT(GetTickCount() - start, 1000u) << amount;
    }
}

TEST(WaitWithMessages, ServesPostedMessagesAndLeavesQuitQueued)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(RegisterWindowClass(instance, "QuorvexWaitTest", CountingProc, nullptr));
    HWND window = CreateWindowExA(0, "QuorvexWaitTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    ASSERT_NE(window, nullptr);

    g_served = 0;
    DelayedJob poster({50, window, nullptr});
    PostQuitMessage(3);
    const uint64_t cpuBefore = ThreadCpu100ns();
    DWORD start = GetTickCount();
    EXPECT_TRUE(WaitWithMessages(500));
    EXPECT_GE(GetTickCount() - start, 485u) << "a queued WM_QUIT must not end the wait";
    const uint64_t cpu = ThreadCpu100ns() - cpuBefore;
    EXPECT_LT(cpu, kSpinCpu100ns) << "a queued WM_QUIT made the wait spin: " << cpu / 10000 << " ms of processor time";
    poster.Finish();
    EXPECT_EQ(g_served, 1);

    MSG quit;
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
    DestroyWindow(window);
}

TEST(WaitWithMessages, AStopEndsTheWaitAtOnce)
{
    UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    DelayedJob signaller({100, nullptr, stop.Get()});
    DWORD start = GetTickCount();
    EXPECT_FALSE(WaitWithMessages(10000, 0, stop.Get()));
    EXPECT_LT(GetTickCount() - start, 1000u);
}

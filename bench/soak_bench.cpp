// Runs the real program in this process for many cycles at interval 0 against
// a local server, and prints handle count, private memory and cycles per
// second along the way: a long run must stay flat. A second argument starts
// the run on a log file of that many MiB, to show what the insertion costs.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "bench/log_like_file.h"
#include "common/network_session.h"
#include "common/program_texts.h"
#include "common/run_directory.h"
#include "tests/support/loopback_server.h"
#include "tests/support/pump.h"

namespace {

// Handles are handed out lowest free slot first, so the value of a fresh one
// climbs only while handles leak; Wine reports no handle count of its own.
uintptr_t NextHandleValue()
{
    HANDLE probe = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(probe);
    return reinterpret_cast<uintptr_t>(probe);
}

void Report(int cycles, DWORD startTick)
{
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    double seconds = (GetTickCount() - startTick) / 1000.0;
    printf("%8d %10lu %12lu %14.1f %14.1f %10.1f\n", cycles, handles, static_cast<unsigned long>(NextHandleValue()),
           memory.PagefileUsage / 1024.0, memory.WorkingSetSize / 1024.0, seconds > 0 ? cycles / seconds : 0.0);
    fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const int total = argc > 1 ? atoi(argv[1]) : 10000;
    const int prefillMiB = argc > 2 ? atoi(argv[2]) : 0;
    NetworkSession network(MAKEWORD(2, 2));
    LoopbackServer server(behaviours::Answer);
    Application app;
    if (!server.IsListening() || !app.Open(GetModuleHandleA(nullptr))) {
        printf("cannot listen on 127.0.0.1:80 or open the window\n");
        return 1;
    }
    DeleteFileA((GetRunDirectory() + texts::kLogFileName).c_str());
    if (prefillMiB > 0)
        WriteLogLikeFile(GetRunDirectory() + texts::kLogFileName, static_cast<int64_t>(prefillMiB) << 20);
    SetPumpedApplication(&app);
    MainWindow& window = app.Window();
    window.SetControlText(kInterval, "0");
    printf("%8s %10s %12s %14s %14s %10s\n", "cycles", "handles", "next handle", "private KiB", "working KiB",
           "cycles/s");
    DWORD start = GetTickCount();
    Report(0, start);
    SendMessageA(window.ControlHandle(kButton1), BM_CLICK, 0, 0);
    for (int mark = total / 4; mark <= total; mark += total / 4) {
        PumpUntil([&] { return server.Accepted() >= mark; }, 600000);
        Report(server.Accepted(), start);
    }
    SendMessageA(window.ControlHandle(kButton1), BM_CLICK, 0, 0);
    PumpFor(500);
    Report(server.Accepted(), start);
    SetPumpedApplication(nullptr);
    app.Close();
    DeleteFileA((GetRunDirectory() + texts::kLogFileName).c_str());
    return 0;
}

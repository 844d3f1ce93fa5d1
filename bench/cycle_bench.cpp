// Where a cycle of the running program goes, at interval 0 on a small log: the
// same four steps as the worker's loop, each timed on the counter, from a
// thread of this process against the real window (the line to the box is one
// message the UI thread answers by appending, as in the program). Beside them,
// the bare probe alone and the real program's own run, black box, in this same run.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/log_view.h"
#include "app/wait.h"
#include "common/network_session.h"
#include "common/program_texts.h"
#include "common/run_directory.h"
#include "common/unique_handle.h"
#include "logfile/log_file.h"
#include "probe/counter_clock.h"
#include "probe/web_probe.h"
#include "tests/support/loopback_server.h"
#include "tests/support/pump.h"

namespace {

constexpr UINT kShowLine = WM_APP + 40;
constexpr UINT kNothing = WM_APP + 41;
constexpr int kCycles = 1000;

double Ms(int64_t from, int64_t to)
{
    return (to - from) * 1000.0 / CounterFrequency();
}

LogView g_view;

// Stands where the main window's WM_APP_RESULT_LINE handler stands.
LRESULT CALLBACK ShowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kShowLine)
        return g_view.Append(reinterpret_cast<const char*>(lParam));
    if (message == kNothing)
        return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

void PrintStep(const char* name, std::vector<double>& ms, double cycle)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    const double mean = sum / ms.size();
    printf("| %-34s | %8.3f | %8.3f | %6.1f %% |\n", name, mean, ms[ms.size() / 2], 100.0 * mean / cycle);
}

} // namespace

int main()
{
    NetworkSession network(MAKEWORD(2, 2));
    LoopbackServer server(behaviours::Answer);
    Application app;
    if (!server.IsListening() || !app.Open(GetModuleHandleA(nullptr))) {
        printf("cannot listen on 127.0.0.1:80 or open the window\n");
        return 1;
    }
    SetPumpedApplication(&app);
    const Text path = GetRunDirectory() + texts::kLogFileName;
    DeleteFileA(path.c_str());
    g_view.Attach(app.Window().ControlHandle(kLogEdit), 50000);
    WNDCLASSA cls = {};
    cls.lpfnWndProc = ShowProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "QuorvexCycleBench";
    RegisterClassA(&cls);
    HWND shower = CreateWindowExA(0, cls.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);

    // The bare probe: connect, send, one read, close, nothing else.
    const int64_t bareStart = ReadCounter();
    for (int i = 0; i < kCycles; ++i)
        ProbeWebAccess("127.0.0.1");
    const double bare = Ms(bareStart, ReadCounter()) / kCycles;

    // The worker's four steps, each timed, from a thread of its own while this one serves the window.
    std::vector<double> probe, box, file, pause, cycle, bareMessage, appendHere;
    UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    // Set by the worker, read by this thread's pump; the posted message wakes the pump at once.
    std::atomic<bool> done{false};
    const DWORD pumpThread = GetCurrentThreadId();
    std::thread worker([&] {
        for (int i = 0; i < kCycles; ++i) {
            const int64_t t0 = ReadCounter();
            const Text line = ProbeWebAccess("127.0.0.1", stop.Get());
            const int64_t t1 = ReadCounter();
            const Text display = line + "\r\n";
            SendMessageA(shower, kShowLine, 0, reinterpret_cast<LPARAM>(display.c_str()));
            const int64_t t2 = ReadCounter();
            PrependLogFileLine(line, path);
            const int64_t t3 = ReadCounter();
            WaitWithMessages(0, 0, stop.Get());
            const int64_t t4 = ReadCounter();
            SendMessageA(shower, kNothing, 0, 0);
            bareMessage.push_back(Ms(t4, ReadCounter()));
            probe.push_back(Ms(t0, t1));
            box.push_back(Ms(t1, t2));
            file.push_back(Ms(t2, t3));
            pause.push_back(Ms(t3, t4));
            cycle.push_back(Ms(t0, t4));
        }
        done = true;
        PostThreadMessageA(pumpThread, WM_NULL, 0, 0);
    });
    PumpUntil([&] { return done.load(); }, 600000);
    worker.join();
    // The append's own work, made on the UI thread itself.
    for (int i = 0; i < 200; ++i) {
        const int64_t t0 = ReadCounter();
        g_view.Append("连接延时:0ms   接收数据延时:0ms   接收数据长度:38\r\n");
        appendHere.push_back(Ms(t0, ReadCounter()));
    }
    double cycleMean = 0;
    for (double c : cycle)
        cycleMean += c / cycle.size();

    // The program itself, black box: its own worker at interval 0 for a while.
    DeleteFileA(path.c_str());
    SetWindowTextA(app.Window().ControlHandle(kLogEdit), "");
    app.Window().SetControlText(kInterval, "0");
    const int before = server.Accepted();
    const int64_t runStart = ReadCounter();
    SendMessageA(app.Window().ControlHandle(kButton1), BM_CLICK, 0, 0);
    PumpUntil([&] { return server.Accepted() >= before + kCycles; }, 600000);
    const double program = Ms(runStart, ReadCounter()) / (server.Accepted() - before);
    SendMessageA(app.Window().ControlHandle(kButton1), BM_CLICK, 0, 0);
    PumpFor(300);

    printf("| step of a cycle (%d cycles)        |  mean ms | median   | of cycle |\n", kCycles);
    printf("|---|---:|---:|---:|\n");
    PrintStep("probe", probe, cycleMean);
    PrintStep("line to the box (message + append)", box, cycleMean);
    PrintStep("line to the file", file, cycleMean);
    PrintStep("pause (interval 0)", pause, cycleMean);
    PrintStep("the whole cycle", cycle, cycleMean);
    PrintStep("  a message that does nothing", bareMessage, cycleMean);
    PrintStep("  the append alone, on the UI thread", appendHere, cycleMean);
    printf("\nbare probe: %.3f ms (%.0f a second); the program's own cycle: %.3f ms (%.0f a second), "
           "%.2f of the bare probe's rate\n", bare, 1000.0 / bare, program, 1000.0 / program, bare / program);
    DestroyWindow(shower);
    SetPumpedApplication(nullptr);
    app.Close();
    DeleteFileA(path.c_str());
    return 0;
}

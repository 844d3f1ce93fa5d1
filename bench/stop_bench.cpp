// How long a press of 停止 takes to end the worker, wherever it stands: in its
// pause, in a connect the platform keeps trying, awaiting an answer, and in the
// middle of a log line on a 100 MiB file (a line begun is finished first).
// Runs the real program in this process; prints the median and the longest of
// a few presses for each, from the press to the worker thread's end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/application.h"
#include "bench/log_like_file.h"
#include "common/network_session.h"
#include "common/program_texts.h"
#include "common/run_directory.h"
#include "probe/counter_clock.h"
#include "tests/support/full_queue.h"
#include "tests/support/loopback_server.h"
#include "tests/support/pump.h"
#include "tests/support/threads.h"

namespace {

double MsSince(int64_t start)
{
    return (ReadCounter() - start) * 1000.0 / CounterFrequency();
}

// Serves the window as the message loop would, so the worker is never held up
// by a message the UI thread has not answered, until the thread count is back.
double PressAndTimeTheEnd(HWND button, int threads)
{
    const int64_t pressed = ReadCounter();
    SendMessageA(button, BM_CLICK, 0, 0);
    while (ThreadCount() != threads && MsSince(pressed) < 5000)
        PumpFor(0);
    return MsSince(pressed);
}

} // namespace

int main()
{
    NetworkSession network(MAKEWORD(2, 2));
    behaviours::LateAnswerWatch watch;
    LoopbackServer quick(behaviours::Answer, "127.0.0.6");
    LoopbackServer late(behaviours::AnswerLateUnlessClosed(5000, watch), "127.0.0.7");
    FullQueueListener queue("127.0.0.5");
    Application app;
    if (!quick.IsListening() || !late.IsListening() || !queue.IsReady() || !app.Open(GetModuleHandleA(nullptr))) {
        printf("cannot listen on 127.0.0.5-7:80 or open the window\n");
        return 1;
    }
    SetPumpedApplication(&app);
    MainWindow& window = app.Window();
    const std::string logPath = GetRunDirectory() + texts::kLogFileName;
    const int threads = ThreadCount();

    const struct {
        const char* name;
        const char* address;
        const char* interval;
        bool bigLog; // starts on a 100 MiB log file
        std::function<void()> reach; // waits until the worker stands there
    } states[] = {
        {"in its pause", "127.0.0.6", "60000", false, [&] { PumpUntil([&] { return quick.Accepted() > 0; }); PumpFor(50); }},
        {"in a connect", "127.0.0.5", "0", false, [] { PumpFor(200); }},
        {"awaiting an answer", "127.0.0.7", "0", false, [&] {
             watch.requestAt = 0;
             PumpUntil([&] { return watch.requestAt != 0; });
             PumpFor(50);
         }},
        {"in a line on 100 MiB", "127.0.0.6", "0", true, [] { PumpFor(120); }},
    };
    printf("%-24s %8s %12s %12s\n", "stopped", "presses", "median (ms)", "longest (ms)");
    for (const auto& state : states) {
        DeleteFileA(logPath.c_str());
        if (state.bigLog)
            WriteLogLikeFile(logPath, int64_t(100) << 20);
        window.SetControlText(kAddress, state.address);
        window.SetControlText(kInterval, state.interval);
        std::vector<double> times;
        for (int i = 0; i < 10; ++i) {
            SendMessageA(window.ControlHandle(kButton1), BM_CLICK, 0, 0);
            state.reach();
            times.push_back(PressAndTimeTheEnd(window.ControlHandle(kButton1), threads));
        }
        std::sort(times.begin(), times.end());
        printf("%-24s %8zu %12.1f %12.1f\n", state.name, times.size(), times[times.size() / 2], times.back());
        fflush(stdout);
    }
    SetPumpedApplication(nullptr);
    app.Close();
    DeleteFileA(logPath.c_str());
    return 0;
}

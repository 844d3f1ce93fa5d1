// Prints the time of one log line against the log file's size, beside a plain
// sequential copy of a file of the same size on the same disk: the floor for a
// newest-first format, which moves every byte for every line.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/log_like_file.h"
#include "logfile/log_file.h"

namespace {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency.QuadPart;
}

double CopySeconds(const std::string& from, const std::string& to)
{
    double start = Now();
    HANDLE in = CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE out = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::vector<char> buffer(1 << 20);
    DWORD count = 0, written = 0;
    while (ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr) && count > 0)
        WriteFile(out, buffer.data(), count, &written, nullptr);
    CloseHandle(in);
    CloseHandle(out);
    return Now() - start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    std::string dir = argc > 1 ? argv[1] : ".";
    std::string log = dir + "\\bench-ping.log", copy = dir + "\\bench-copy.bin";
    const int kRuns = 5;
    printf("%-10s %16s %16s %8s\n", "log size", "one line (ms)", "plain copy (ms)", "ratio");
    for (size_t mib : {1, 10, 100}) {
        if (!WriteLogLikeFile(log, static_cast<int64_t>(mib) << 20)) {
            printf("cannot create %s\n", log.c_str());
            return 1;
        }
        std::vector<double> lines, copies;
        for (int i = 0; i < kRuns; ++i) {
            double start = Now();
            AppendLogFileLine("连接延时:0ms   接收数据延时:1ms   接收数据长度:38", log);
            lines.push_back(Now() - start);
            copies.push_back(CopySeconds(log, copy));
        }
        double line = Median(lines) * 1000, plain = Median(copies) * 1000;
        printf("%7zu MiB %16.2f %16.2f %8.2f\n", mib, line, plain, line / plain);
        fflush(stdout);
    }
    DeleteFileA(log.c_str());
    DeleteFileA(copy.c_str());
    return 0;
}

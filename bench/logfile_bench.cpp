// Prints the time of one log line against the log file's size, beside a plain
// sequential copy of a file of the same size on the same disk: the floor for a
// newest-first format, which moves every byte for every line. Then the time of
// one insertion into 100 MiB for a few step sizes, to show why the step is what it is.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/log_like_file.h"
#include "common/unique_handle.h"
#include "logfile/insert_line.h"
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
    {
        UniqueHandle in(CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        UniqueHandle out(CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        std::vector<char> buffer(1 << 20);
        DWORD count = 0, written = 0;
        while (ReadFile(in.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr) && count > 0)
            WriteFile(out.Get(), buffer.data(), count, &written, nullptr);
    }
    return Now() - start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 1 GiB only where the disk holds the file, its copy and room to spare.
bool DiskHolds(const std::string& dir, int64_t bytes)
{
    ULARGE_INTEGER free = {};
    return GetDiskFreeSpaceExA(dir.c_str(), &free, nullptr, nullptr) &&
           static_cast<int64_t>(free.QuadPart) > 3 * bytes;
}

double InsertSeconds(const std::string& path, size_t step)
{
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    Win32FileAccess access(file.Get());
    double start = Now();
    InsertTextLine(access, "2026年12月16日6时50分25秒   连接延时:0ms   接收数据延时:1ms   接收数据长度:38", step);
    return Now() - start;
}

} // namespace

int main(int argc, char** argv)
{
    std::string dir = argc > 1 ? argv[1] : ".";
    std::string log = dir + "\\bench-ping.log", copy = dir + "\\bench-copy.bin";
    const int kRuns = 5;
    printf("%-10s %16s %16s %8s\n", "log size", "one line (ms)", "plain copy (ms)", "ratio");
    for (size_t mib : {1, 10, 100, 1024}) {
        if (!DiskHolds(dir, static_cast<int64_t>(mib) << 20)) {
            printf("%7zu MiB   (not enough free disk here)\n", mib);
            continue;
        }
        if (!WriteLogLikeFile(log, static_cast<int64_t>(mib) << 20)) {
            printf("cannot create %s\n", log.c_str());
            return 1;
        }
        std::vector<double> lines, copies;
        for (int i = 0; i < kRuns; ++i) {
            double start = Now();
            PrependLogFileLine("连接延时:0ms   接收数据延时:1ms   接收数据长度:38", log);
            lines.push_back(Now() - start);
            copies.push_back(CopySeconds(log, copy));
        }
        double line = Median(lines) * 1000, plain = Median(copies) * 1000;
        printf("%7zu MiB %16.2f %16.2f %8.2f\n", mib, line, plain, line / plain);
        fflush(stdout);
    }

    printf("\n%-10s %16s   (100 MiB, median of 3)\n", "step", "one line (ms)");
    WriteLogLikeFile(log, int64_t(100) << 20);
    for (size_t step : {size_t(4) << 10, size_t(64) << 10, size_t(256) << 10, size_t(1) << 20, size_t(4) << 20}) {
        std::vector<double> times;
        for (int i = 0; i < 3; ++i)
            times.push_back(InsertSeconds(log, step));
        printf("%6zu KiB %16.2f%s\n", step >> 10, Median(times) * 1000, step == kInsertStep ? "   (the program's)" : "");
        fflush(stdout);
    }
    DeleteFileA(log.c_str());
    DeleteFileA(copy.c_str());
    return 0;
}

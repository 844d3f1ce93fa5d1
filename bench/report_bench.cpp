// The report's reading of a big log: report_bench PATH MIB [--keep] [--logs N] [--per-second K]
// makes a log of MIB MiB at PATH as the program would have written it over
// days (newest first, a second apart or K a second, times that vary, a failure now and
// then), or N such logs, PATH.1 to PATH.N, then makes their report and prints
// the probes, the report's time in seconds, the page's size, the process's
// peak working set in MiB, and the seconds of its phases
// (read, finish, findings, page, export beside it, write), for bench/all.
// --keep leaves the page and its export for a browser.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/unique_handle.h"
#include "logfile/timestamp.h"
#include "probe/counter_clock.h"
#include "probe/result_line.h"
#include "report/command/make_report.h"
#include "report/read/encoding.h"
#include "report/read/log_record.h"

namespace {

bool WriteDaysOfLog(const char* path, int64_t bytes, int perSecond)
{
    UniqueHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file.IsValid())
        return false;
    int64_t seconds = SecondsOf({2026, 12, 16, 6, 50, 25});
    uint32_t noise = 12345;
    int64_t lines = 0;
    std::string block;
    for (int64_t done = 0; done < bytes;) {
        noise = noise * 1103515245 + 12345;
        const int32_t connect = 1 + static_cast<int32_t>((noise >> 16) % 40), receive = connect + 5 + (noise >> 8) % 90;
        ResultFields result;
        if ((noise >> 4) % 500 != 0)
            result = {ResultFields::kSuccess, connect, static_cast<int32_t>(receive), 2270};
        block += FormatLogRecord(seconds, result);
        seconds -= ++lines % perSecond == 0;
        if (block.size() >= (1 << 20) || done + static_cast<int64_t>(block.size()) >= bytes) {
            DWORD written = 0;
            if (!WriteFile(file.Get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr))
                return false;
            done += written;
            block.clear();
        }
    }
    // On the disk before the report reads it: the reading is timed, not the kernel's write-back beside it.
    return FlushFileBuffers(file.Get()) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool keep = false;
    int logs = 1, perSecond = 1;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--keep")
            keep = true;
        else if (std::string(argv[i]) == "--logs" && i + 1 < argc)
            logs = atoi(argv[++i]);
        else if (std::string(argv[i]) == "--per-second" && i + 1 < argc)
            perSecond = std::max(1, atoi(argv[++i]));
        else
            logs = 0;
    }
    if (argc < 3 || logs < 1) {
        fprintf(stderr, "usage: report_bench PATH MIB [--keep] [--logs N] [--per-second K]\n");
        return 2;
    }
    const int64_t bytes = static_cast<int64_t>(atoi(argv[2])) << 20;
    ReportRequest request;
    for (int n = 1; n <= logs; ++n) {
        const std::string path = logs == 1 ? argv[1] : std::string(argv[1]) + "." + std::to_string(n);
        if (!WriteDaysOfLog(path.c_str(), bytes, perSecond)) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        request.logs.push_back(WideOf(path));
    }
    if (logs > 1)
        request.pagePath = WideOf(std::string(argv[1]) + ".html");
    const int64_t start = ReadCounter();
    const ReportOutcome report = MakeReport(request);
    const double seconds = static_cast<double>(ReadCounter() - start) / static_cast<double>(CounterFrequency());
    PROCESS_MEMORY_COUNTERS memory = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    // The page's size too: it must stay small enough to open whatever the log's size.
    WIN32_FILE_ATTRIBUTE_DATA page = {};
    GetFileAttributesExW(report.pagePath.c_str(), GetFileExInfoStandard, &page);
    int64_t probes = 0;
    for (const LineReport& line : report.lines)
        probes += line.stats->Counts().Probes();
    const ReportOutcome::Phases& p = report.phases;
    // Wine's peak private memory is its private memory now: bench/all samples the exe's from outside.
    printf("%lld %.3f %.1f %.1f %.3f %.3f %.3f %.3f %.3f %.3f\n", static_cast<long long>(report.written ? probes : 0), seconds,
           page.nFileSizeLow / 1048576.0, memory.PeakWorkingSetSize / 1048576.0, p.read, p.finish, p.findings, p.page, p.csv,
           p.write);
    if (!keep) {
        DeleteFileW(report.pagePath.c_str());
        DeleteFileW(report.csvPath.c_str());
    }
    for (const std::wstring& log : request.logs)
        if (logs > 1)
            DeleteFileW(log.c_str());
    return report.written ? 0 : 1;
}

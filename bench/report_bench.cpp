// The report's reading of a big log: report_bench PATH MIB [--keep] [--logs N] [--per-second K]
// makes a log of MIB MiB at PATH as the program would have written it over
// days (newest first, a second apart or K a second, times that vary, a failure now and
// then), or N such logs, PATH.1 to PATH.N, then makes their report and prints
// the probes, the report's time in seconds, the page's size, the process's
// peak working set in MiB, and the seconds of its phases
// (read, finish, findings, page, export beside it, write), for bench/all.
// --keep leaves the page and its export for a browser (with --update, the live page,
// its sidecar and its stamp). --update S then puts
// S seconds of new probes in front of each log and prints the seconds of one
// watch update of them all (each log's new head read and joined, the page,
// its export and its sidecar written) beside those of a plain report of the
// logs as they then stand, and the bytes the update read.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/unique_handle.h"
#include "logfile/timestamp.h"
#include "probe/counter_clock.h"
#include "probe/result_line.h"
#include "report/command/make_report.h"
#include "report/command/watched_line.h"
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

double SecondsSince(int64_t start)
{
    return static_cast<double>(ReadCounter() - start) / static_cast<double>(CounterFrequency());
}

int64_t BytesReadSoFar()
{
    IO_COUNTERS io = {};
    GetProcessIoCounters(GetCurrentProcess(), &io);
    return static_cast<int64_t>(io.ReadTransferCount);
}

// seconds of new probes, perSecond a second, in front of the log: the file written again whole, untimed.
bool PutInFront(const std::wstring& log, int seconds, int perSecond)
{
    int64_t oldest = 0, newest = 0, bytes = 0;
    if (!EndTimes(log, oldest, newest, bytes))
        return false;
    std::string front;
    for (int i = 0; i < seconds * perSecond; ++i)
        front = FormatLogRecord(newest + 1 + i / perSecond, {ResultFields::kSuccess, 3, 20 + i % 40, 2270}) + front;
    const std::string path = Utf8Of(log);
    UniqueHandle file(CreateFileW(log.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    std::string old(static_cast<size_t>(bytes), '\0');
    DWORD got = 0, written = 0;
    if (!ReadFile(file.Get(), &old[0], static_cast<DWORD>(old.size()), &got, nullptr) || got != old.size())
        return false;
    SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN);
    return WriteFile(file.Get(), front.data(), static_cast<DWORD>(front.size()), &written, nullptr) &&
           WriteFile(file.Get(), old.data(), static_cast<DWORD>(old.size()), &written, nullptr) &&
           FlushFileBuffers(file.Get());
}

// One watch update of the logs against a plain report of them: seconds of each, bytes the update read.
int BenchUpdate(const ReportRequest& request, int seconds, int perSecond, bool keep)
{
    std::vector<WatchedLine> lines;
    const std::vector<std::wstring> names = LineNames(request.logs);
    for (size_t i = 0; i < request.logs.size(); ++i) {
        lines.push_back({request.logs[i], names[i], nullptr, {}, 0, {}, {}, {}, 0});
        if (!ReadWhole(lines.back(), request.logs.size()))
            return 1;
    }
    for (const std::wstring& log : request.logs)
        if (!PutInFront(log, seconds, perSecond))
            return 1;
    const std::wstring page = request.pagePath.empty() ? PageBeside(request.logs) : request.pagePath;
    const size_t slash = page.rfind(L'\\');
    // Named as the page names it, and every second, for a browser to follow (--keep).
    LivePage live{page + L".live.js", Utf8Of((slash == std::wstring::npos ? page : page.substr(slash + 1)) + L".live.js"), 1, {}};
    const int64_t readBefore = BytesReadSoFar();
    int64_t start = ReadCounter();
    std::wstring said;
    for (WatchedLine& line : lines)
        Update(line, request.logs.size(), said);
    const double read = SecondsSince(start);
    const ReportOutcome updated = Publish(lines, page, &live);
    const double updateSeconds = SecondsSince(start);
    const int64_t updateBytes = BytesReadSoFar() - readBefore;
    start = ReadCounter();
    const ReportOutcome plain = MakeReport(request);
    const double plainSeconds = SecondsSince(start);
    printf("update %.3f s (reading %.3f s, %lld bytes read), plain report %.3f s%s\n", updateSeconds, read,
           static_cast<long long>(updateBytes), plainSeconds, said.empty() ? "" : "; a log was read whole again");
    if (!keep) {
        DeleteFileW(StampBeside(live.sidecarPath).c_str());
        DeleteFileW(live.sidecarPath.c_str());
        DeleteFileW(plain.pagePath.c_str());
        DeleteFileW(plain.csvPath.c_str());
    } else {
        // The plain report wrote over the live page: the live one again, for the browser.
        Publish(lines, page, &live);
    }
    for (const std::wstring& log : request.logs)
        if (request.logs.size() > 1)
            DeleteFileW(log.c_str());
    return updated.written && plain.written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool keep = false;
    int logs = 1, perSecond = 1, update = 0;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--keep")
            keep = true;
        else if (std::string(argv[i]) == "--logs" && i + 1 < argc)
            logs = atoi(argv[++i]);
        else if (std::string(argv[i]) == "--update" && i + 1 < argc)
            update = std::max(1, atoi(argv[++i]));
        else if (std::string(argv[i]) == "--per-second" && i + 1 < argc)
            perSecond = std::max(1, atoi(argv[++i]));
        else
            logs = 0;
    }
    if (argc < 3 || logs < 1) {
        fprintf(stderr, "usage: report_bench PATH MIB [--keep] [--logs N] [--per-second K] [--update SECONDS]\n");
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
    if (update > 0)
        return BenchUpdate(request, update, perSecond, keep);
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

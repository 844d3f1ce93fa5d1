// The log's first and last lines give the chart its span before the one pass
// over the file; the log itself is only ever read.
#include "report/make_report.h"

#include <windows.h>

#include "common/run_directory.h"
#include "common/unique_handle.h"
#include "report/html_report.h"
#include "report/log_reader.h"
#include "report/log_stats.h"

namespace {

constexpr int kChartSlots = 200;

bool WriteWhole(const Text& path, const std::string& content)
{
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.IsValid() && WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
           written == content.size();
}

} // namespace

ReportOutcome MakeReport(const Text& logPath, const std::function<void(int64_t, int64_t)>& progress)
{
    ReportOutcome outcome;
    const Text directory = DirectoryOfPath(logPath);
    outcome.htmlPath = (directory.empty() ? Text(".") : directory) + "\\ping日志.html";
    LocalDateTime oldest{}, newest{};
    EndTimes(logPath, oldest, newest); // a log with no line of its own gives a chart of no span
    LogStats stats(oldest, newest, kChartSlots);
    const ReadOutcome read = ReadLogFile(logPath, [&](const LogEntry& entry) { stats.Add(entry); }, progress);
    stats.Finish();
    if (!read.opened)
        return outcome;
    outcome.read = true;
    outcome.bytes = read.bytes;
    outcome.probes = stats.Probes();
    outcome.skipped = read.skipped;
    outcome.connectMedian = stats.Connect().Percentile(0.5);
    outcome.receiveMedian = stats.Receive().Percentile(0.5);
    ReportInput input;
    input.logPath = logPath;
    input.skipped = read.skipped;
    outcome.written = WriteWhole(outcome.htmlPath, HtmlReport(input, stats));
    return outcome;
}

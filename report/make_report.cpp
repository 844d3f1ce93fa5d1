// Each log's first and last lines give the buckets their width before the one
// pass over it. The page and the export are written to a file of their own
// and then put in place, so a failed write leaves no half-written page.
#include "report/make_report.h"

#include <windows.h>

#include <algorithm>
#include <thread>


#include "common/program_texts.h"
#include "common/run_directory.h"
#include "common/unique_handle.h"
#include "report/csv_export.h"
#include "report/html_report.h"

namespace {

// Buckets of all lines together: the page's data stays a few MiB whatever the logs' span.
constexpr int64_t kBucketBudget = 250000;
// Each a whole part of the next minute, hour or day, so a bucket of any width starts at a whole one.
constexpr int64_t kBucketWidths[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
// The interval between probes is guessed from the file's size, as if every line
// were as short as a line of the log can be: the guess errs towards narrower buckets.
constexpr int64_t kBytesPerLine = 40;

bool WriteWhole(const Text& path, const std::string& content)
{
    const Text part = path + ".part";
    {
        UniqueHandle file(CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
        DWORD written = 0;
        if (!file.IsValid() ||
            !WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
            written != content.size()) {
            file.Reset();
            DeleteFileA(part.c_str());
            return false;
        }
    }
    if (MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(part.c_str());
    return false;
}

// The folders a path stands in, the innermost first.
std::vector<Text> FoldersOf(const Text& path)
{
    std::vector<Text> folders;
    for (Text folder = DirectoryOfPath(path); !folder.empty();) {
        const Text above = DirectoryOfPath(folder);
        folders.push_back(above.empty() ? folder : folder.substr(above.size() + 1));
        folder = above;
    }
    return folders;
}

// The innermost depth folders, outer ones first.
Text NameOf(const std::vector<Text>& folders, size_t depth)
{
    Text name;
    for (size_t i = 0; i < depth && i < folders.size(); ++i)
        name = name.empty() ? folders[i] : folders[i] + "\\" + name;
    return name;
}

Text PageBeside(const std::vector<Text>& logs)
{
    const Text folder = DirectoryOfPath(logs.front());
    return (folder.empty() ? Text(".") : folder) + (logs.size() == 1 ? texts::kReportPageName : texts::kComparisonPageName);
}

Text CsvBeside(const Text& page)
{
    const size_t dot = page.rfind('.');
    const size_t slash = page.rfind('\\');
    return (dot != Text::npos && (slash == Text::npos || dot > slash) ? page.substr(0, dot) : page) + ".csv";
}

} // namespace

std::vector<Text> LineNames(const std::vector<Text>& logPaths)
{
    std::vector<std::vector<Text>> folders;
    for (const Text& path : logPaths)
        folders.push_back(FoldersOf(path));
    std::vector<size_t> depth(logPaths.size(), 1);
    std::vector<Text> names(logPaths.size());
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = NameOf(folders[i], depth[i]);
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                if (names[i] == names[j] && folders[i] != folders[j] &&
                    (depth[i] < folders[i].size() || depth[j] < folders[j].size())) {
                    depth[i] = std::min(depth[i] + 1, std::max<size_t>(1, folders[i].size()));
                    depth[j] = std::min(depth[j] + 1, std::max<size_t>(1, folders[j].size()));
                    deeper = true;
                }
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].empty())
            names[i] = logPaths[i];
    std::vector<Text> numbered = names;
    for (size_t i = 0; i < names.size(); ++i) {
        int same = 1;
        for (size_t j = 0; j < i; ++j)
            same += names[j] == names[i];
        if (same > 1)
            numbered[i] += " (" + IntegerToText(same) + ")";
    }
    return numbered;
}

int64_t BucketSecondsFor(int64_t spanSeconds, double intervalSeconds, size_t logs)
{
    const int64_t budget = kBucketBudget / static_cast<int64_t>(std::max<size_t>(1, logs));
    for (int64_t width : kBucketWidths)
        if (spanSeconds / width + 1 <= budget && static_cast<double>(width) >= intervalSeconds)
            return width;
    return std::max<int64_t>(86400, spanSeconds / budget + 1);
}

ReportOutcome MakeReport(const ReportRequest& request)
{
    ReportOutcome outcome;
    if (request.logs.empty())
        return outcome;
    std::vector<Text> names = LineNames(request.logs);
    for (size_t i = 0; i < request.logs.size(); ++i) {
        LineReport line;
        line.logPath = request.logs[i];
        line.name = names[i];
        LocalDateTime oldest{}, newest{};
        int64_t bytes = 0;
        // A log with no line of its own at either end gets minutes.
        const int64_t span = EndTimes(line.logPath, oldest, newest, bytes) ? SecondsOf(newest) - SecondsOf(oldest) : 0;
        const int64_t lines = std::max<int64_t>(1, bytes / kBytesPerLine);
        const double interval = span > 0 ? static_cast<double>(span) / static_cast<double>(lines) : 60;
        line.stats = std::make_unique<LogStats>(BucketSecondsFor(std::max<int64_t>(0, span), interval, request.logs.size()));
        line.read = ReadLogFile(line.logPath, *line.stats, request.progress);
        if (!line.read.opened) {
            outcome.unreadable = line.logPath;
            return outcome;
        }
        line.stats->Finish();
        outcome.lines.push_back(std::move(line));
    }
    outcome.pagePath = request.pagePath.empty() ? PageBeside(request.logs) : request.pagePath;
    outcome.csvPath = CsvBeside(outcome.pagePath);
    // The export and the page are made side by side, one on a thread of its own.
    std::string csv;
    std::thread exporting([&] { csv = CsvExport(outcome.lines); });
    const std::string html = HtmlReport(outcome.lines);
    exporting.join();
    outcome.written = WriteWhole(outcome.csvPath, csv) && WriteWhole(outcome.pagePath, html);
    return outcome;
}

// Each log's first and last lines give the buckets their width before the one
// pass over it. The page and the export are written to files of their own
// and then put in place together, so a failed write leaves no half-written
// page and no page beside an export of other logs.
#include "report/command/make_report.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

#include "report/export/csv_export.h"
#include "report/export/output_files.h"
#include "report/findings/rules.h"
#include "report/page/html_report.h"
#include "report/page/line_colours.h"
#include "report/read/encoding.h"

namespace {

// The interval between probes is guessed from the file's size, as if every line
// were as short as a line of the log can be: the guess errs towards narrower buckets.
constexpr int64_t kBytesPerLine = 40;

const wchar_t kReportPageName[] = L"ping日志.html";
const wchar_t kComparisonPageName[] = L"ping日志对比.html";

// The folders a path stands in, the innermost first.
std::vector<std::wstring> FoldersOf(const std::wstring& path)
{
    std::vector<std::wstring> folders;
    for (std::wstring folder = DirectoryOf(path); !folder.empty();) {
        const std::wstring above = DirectoryOf(folder);
        folders.push_back(above.empty() ? folder : folder.substr(above.size() + 1));
        folder = above;
    }
    return folders;
}

// The innermost depth folders, outer ones first.
std::wstring NameOf(const std::vector<std::wstring>& folders, size_t depth)
{
    std::wstring name;
    for (size_t i = 0; i < depth && i < folders.size(); ++i)
        name = name.empty() ? folders[i] : folders[i] + L"\\" + name;
    return name;
}

} // namespace

std::wstring PageBeside(const std::vector<std::wstring>& logs)
{
    const std::wstring folder = DirectoryOf(logs.front());
    return (folder.empty() ? std::wstring(L".") : folder) + L"\\" +
           (logs.size() == 1 ? kReportPageName : kComparisonPageName);
}

namespace {

// A page held whole, for a live page's sidecar to be cut from.
class StringWriter final : public TextWriter {
public:
    StringWriter() : TextWriter(size_t(1) << 20) {}
    std::string text;

private:
    void Take(const char* data, size_t size) override { text.append(data, size); }
};

// Seconds since a moment, for the phases.
class Stopwatch {
public:
    double Lap()
    {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - from_).count();
        from_ = now;
        return seconds;
    }

private:
    std::chrono::steady_clock::time_point from_ = std::chrono::steady_clock::now();
};

} // namespace

std::wstring DirectoryOf(const std::wstring& path)
{
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring CsvBeside(const std::wstring& page)
{
    const size_t dot = page.rfind(L'.');
    const size_t slash = page.rfind(L'\\');
    return (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) ? page.substr(0, dot) : page) +
           L".csv";
}

std::vector<std::wstring> LineNames(const std::vector<std::wstring>& logPaths)
{
    std::vector<std::vector<std::wstring>> folders;
    for (const std::wstring& path : logPaths)
        folders.push_back(FoldersOf(path));
    std::vector<size_t> depth(logPaths.size(), 1);
    std::vector<std::wstring> names(logPaths.size());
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
    std::vector<std::wstring> numbered = names;
    for (size_t i = 0; i < names.size(); ++i) {
        int same = 1;
        for (size_t j = 0; j < i; ++j)
            same += names[j] == names[i];
        if (same > 1)
            numbered[i] += L" (" + std::to_wstring(same) + L")";
    }
    return numbered;
}

ReportOutcome MakeReport(const ReportRequest& request)
{
    ReportOutcome outcome;
    if (request.logs.empty())
        return outcome;
    const std::vector<std::wstring> names = LineNames(request.logs);
    std::vector<LineReport> lines(request.logs.size());
    std::vector<LogToRead> reads;
    for (size_t i = 0; i < lines.size(); ++i) {
        LineReport& line = lines[i];
        line.logPath = request.logs[i];
        line.name = names[i];
        line.stats = std::make_unique<LogStats>(ChartSecondsOf(line.logPath, request.logs.size()), kOutageSeconds);
        reads.push_back({line.logPath, line.stats.get()});
    }
    std::function<void(size_t, int64_t, int64_t)> progress;
    if (request.progress)
        progress = [&](size_t log, int64_t read, int64_t total) { request.progress(lines[log].name, read, total); };
    // The same threads read the logs and then make the files.
    HelperThreads helpers;
    Stopwatch watch;
    const std::vector<ReadOutcome> read = ReadLogFiles(reads, progress, 0, &helpers);
    // The files need one beside this thread.
    helpers.Keep(1);
    outcome.phases.read = watch.Lap();
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].read = read[i];
        if (read[i].status != ReadOutcome::kWhole) {
            outcome.unreadLog = lines[i].logPath;
            outcome.unread = read[i];
            return outcome;
        }
    }
    for (LineReport& line : lines)
        line.stats->Finish();
    outcome.phases.finish = watch.Lap();
    outcome.lines = std::move(lines);
    WriteReport(outcome, request.pagePath.empty() ? PageBeside(request.logs) : request.pagePath, &helpers);
    return outcome;
}

int64_t ChartSecondsOf(const std::wstring& log, size_t logs)
{
    int64_t oldest = 0, newest = 0, bytes = 0;
    // A log with no line of its own at either end gets minutes.
    const int64_t span = EndTimes(log, oldest, newest, bytes) ? newest - oldest : 0;
    const int64_t count = std::max<int64_t>(1, bytes / kBytesPerLine);
    const double interval = span > 0 ? static_cast<double>(span) / static_cast<double>(count) : 60;
    return BucketSecondsFor(std::max<int64_t>(0, span), interval, logs);
}

std::vector<LineFigures> FiguresOf(const std::vector<LineReport>& lines)
{
    std::vector<std::string> names;
    for (const LineReport& line : lines)
        names.push_back(Utf8Of(line.name));
    const std::vector<const char*> colours = LineColours(names);
    std::vector<LineFigures> shown;
    for (size_t i = 0; i < lines.size(); ++i)
        shown.push_back({names[i], Utf8Of(lines[i].logPath), lines[i].read.skipped, lines[i].stats.get(), colours[i],
                         lines[i].staleSeconds});
    return shown;
}

void WriteReport(ReportOutcome& outcome, const std::wstring& pagePath, HelperThreads* helpers, const LivePage* live)
{
    outcome.pagePath = pagePath;
    outcome.csvPath = CsvBeside(outcome.pagePath);
    std::vector<const LogStats*> stats;
    for (const LineReport& line : outcome.lines)
        stats.push_back(line.stats.get());
    const std::vector<LineFigures> shown = FiguresOf(outcome.lines);
    Stopwatch watch;
    outcome.findings = FindingsOf(stats);
    outcome.phases.findings = watch.Lap();
    // The page and the export are made side by side, each into its file as it goes; a live page is
    // made first, as its sidecar is cut from it.
    std::string page, sidecar;
    if (live != nullptr) {
        StringWriter made;
        HtmlReport(shown, outcome.findings, made);
        made.Flush();
        sidecar = SidecarOf(made.text, *live);
        page = WithLoader(made.text, *live);
    }
    std::vector<OutputFile> files = {
        {outcome.pagePath,
         [&](TextWriter& out) {
             Stopwatch own;
             if (live != nullptr)
                 out.Append(page);
             else
                 HtmlReport(shown, outcome.findings, out);
             outcome.phases.page = own.Lap();
         }},
        {outcome.csvPath,
         [&](TextWriter& out) {
             Stopwatch own;
             CsvExport(shown, out);
             outcome.phases.csv = own.Lap();
         }},
    };
    if (live != nullptr) {
        files.push_back({live->sidecarPath, [&](TextWriter& out) { out.Append(sidecar); }});
        files.push_back({StampBeside(live->sidecarPath), [&](TextWriter& out) { out.Append(StampOf(sidecar)); }});
    }
    const OutputResult output = WriteFilesTogether(files, helpers);
    outcome.phases.write = watch.Lap() - std::max(outcome.phases.page, outcome.phases.csv);
    outcome.written = output.written;
    outcome.unwritten = output.failedPath;
    outcome.writeError = output.error;
}

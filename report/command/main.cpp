// QuorvexReport [--watch [--every SECONDS]] [--no-open] [--out PAGE] [LOG...]: reads the program's logs
// (ping日志.log beside this exe when none is named; dropping logs on the exe
// names them), writes one page comparing them and its .csv export, beside the
// log (of several, beside the first) unless --out names the page, and opens
// the page in the default browser. --watch keeps the page current (watch.h).
//
// The command line is read in UTF-16, so a log in any folder can be named.
// The current directory is left as it is: the logs named on the command line
// may be relative to it, and Explorer's drop gives full paths anyway.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "report/command/console.h"
#include "report/command/make_report.h"
#include "report/command/progress_gate.h"
#include "report/command/watch.h"
#include "report/findings/finding_words.h"
#include "report/read/encoding.h"

namespace {

// A watch's period when none is given, and the shortest it takes.
constexpr int kWatchEvery = 10, kLeastEvery = 1;

// Progress is shown for a log of more than a few blocks only.
constexpr int64_t kProgressFrom = int64_t(16) << 20;

std::wstring FullPath(const std::wstring& path)
{
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    return length > 0 && length < buffer.size() ? std::wstring(buffer.data(), length) : path;
}

std::wstring ExecutableFolder()
{
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    const std::wstring folder = DirectoryOf(std::wstring(buffer.data(), length < buffer.size() ? length : 0));
    return folder.empty() ? std::wstring(L".") : folder;
}

std::wstring Median(const std::optional<int32_t>& ms)
{
    return ms ? std::to_wstring(*ms) : L"-";
}

// The arguments as the system split them, freed on every path.
struct Arguments {
    int count = 0;
    wchar_t** values = CommandLineToArgvW(GetCommandLineW(), &count);
    ~Arguments() { LocalFree(values); }
};

// Why the report was not made, in words; empty when it was.
std::wstring Failure(const ReportOutcome& report)
{
    if (!report.unreadLog.empty()) {
        const std::wstring why = report.unread.error ? L": " + SystemMessage(report.unread.error) : L"";
        if (report.unread.status == ReadOutcome::kCutShort)
            return L"读取中断: " + report.unreadLog + L" (读到的比打开时的 " + std::to_wstring(report.unread.bytes) +
                   L" 字节少)" + why + L"\n";
        if (report.unread.status == ReadOutcome::kChanged)
            return L"读取中断: " + report.unreadLog + L" (读取时文件被替换或改写)\n";
        return L"无法读取日志: " + report.unreadLog + why + L"\n";
    }
    if (!report.written)
        return L"无法写入报告: " + report.unwritten + L": " + SystemMessage(report.writeError) + L"\n";
    return std::wstring();
}

int Run()
{
    Arguments args;
    bool open = true, watch = false;
    int every = kWatchEvery;
    ReportRequest request;
    for (int i = 1; i < args.count; ++i) {
        const std::wstring arg = args.values[i];
        if (arg == L"--watch") {
            watch = true;
        } else if (arg == L"--every" && i + 1 < args.count) {
            every = _wtoi(args.values[++i]);
            if (every < kLeastEvery) {
                Say(Stream::kError, L"--every: 至少 " + std::to_wstring(kLeastEvery) + L" 秒\n");
                return 2;
            }
        } else if (arg == L"--no-open") {
            open = false;
        } else if (arg == L"--out" && i + 1 < args.count) {
            request.pagePath = FullPath(args.values[++i]);
        } else if (arg.rfind(L"--", 0) == 0) {
            Say(Stream::kError, L"用法: QuorvexReport [--watch [--every 秒]] [--no-open] [--out 报告.html] [日志文件...]\n");
            return 2;
        } else {
            request.logs.push_back(FullPath(arg));
        }
    }
    if (request.logs.empty())
        request.logs.push_back(ExecutableFolder() + L"\\ping日志.log");
    if (watch)
        return RunWatch({request.logs, request.pagePath, every, open});

    // One line of progress, rewritten in place, for each big log in turn.
    ProgressGate gate;
    std::wstring reading;
    request.progress = [&](const std::wstring& name, int64_t read, int64_t total) {
        if (total <= kProgressFrom)
            return;
        if (name != reading) {
            if (!reading.empty())
                Say(Stream::kError, L"\n");
            reading = name;
            gate = ProgressGate();
        }
        int percent = 0;
        if (gate.Due(read, total, GetTickCount64(), percent))
            Say(Stream::kError, L"\r读取 " + name + L": " + std::to_wstring(percent) + L" %");
    };
    const ReportOutcome report = MakeReport(request);
    if (!reading.empty())
        Say(Stream::kError, L"\n");
    if (const std::wstring failure = Failure(report); !failure.empty()) {
        Say(Stream::kError, failure);
        return 1;
    }
    for (const LineReport& line : report.lines) {
        const LineCounts& c = line.stats->Counts();
        Say(Stream::kOut, line.name + L": " + std::to_wstring(c.Probes()) + L" 次探测, " +
                              std::to_wstring(line.read.skipped) + L" 行跳过; 连接延时中位数 " +
                              Median(line.stats->Connect().Percentile(0.5)) + L" ms, 接收数据延时中位数 " +
                              Median(line.stats->Receive().Percentile(0.5)) + L" ms\n");
    }
    std::vector<std::string> names;
    for (const LineReport& line : report.lines)
        names.push_back(Utf8Of(line.name));
    for (const Finding& finding : report.findings)
        if (!SaidByTheOrder(finding, report.findings))
            Say(Stream::kOut, WideOfUtf8(WordsOf(finding, names).sentence) + L"\n");
    Say(Stream::kOut, L"报告: " + report.pagePath + L"\n表格: " + report.csvPath + L"\n");
    if (open)
        ShellExecuteW(nullptr, L"open", report.pagePath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return 0;
}

} // namespace

int main()
{
    const int code = Run();
    // A window Explorer opened for this run alone would close before its words are read.
    if (code != 0 && HasOwnConsole())
        WaitForKey();
    return code;
}

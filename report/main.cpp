// QuorvexReport [--no-open] [--out PAGE] [LOG...]: reads the program's logs
// (ping日志.log beside this exe when none is named; dropping logs on the exe
// names them), writes one page comparing them and its .csv export, beside the
// log (of several, beside the first) unless --out names the page, and opens
// the page in the default browser.
//
// The current directory is left as it is: the logs named on the command line
// may be relative to it, and Explorer's drop gives full paths anyway.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "common/program_texts.h"
#include "common/run_directory.h"
#include "report/make_report.h"

namespace {

// Progress is shown for a log of more than a few blocks only.
constexpr int64_t kProgressFrom = int64_t(16) << 20;

Text FullPath(const Text& path)
{
    char buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof(buffer), buffer, nullptr);
    return length > 0 && length < sizeof(buffer) ? Text(buffer, length) : path;
}

const char* MedianText(const std::optional<int32_t>& ms, char (&buffer)[16])
{
    if (!ms)
        return "-";
    snprintf(buffer, sizeof(buffer), "%d", *ms);
    return buffer;
}

} // namespace

int main(int argc, char** argv)
{
    bool open = true;
    ReportRequest request;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-open") == 0) {
            open = false;
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            request.pagePath = FullPath(argv[++i]);
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            fprintf(stderr, "用法: QuorvexReport [--no-open] [--out 报告.html] [日志文件...]\n");
            return 2;
        } else {
            request.logs.push_back(FullPath(argv[i]));
        }
    }
    if (request.logs.empty())
        request.logs.push_back(ExecutableDirectory() + texts::kLogFileName);

    // One line of progress, rewritten in place.
    bool progressShown = false;
    request.progress = [&](int64_t read, int64_t total) {
        if (total <= kProgressFrom)
            return;
        progressShown = true;
        fprintf(stderr, "\r读取 %lld / %lld MiB", static_cast<long long>(read >> 20), static_cast<long long>(total >> 20));
    };
    const ReportOutcome report = MakeReport(request);
    if (progressShown)
        fprintf(stderr, "\n");
    if (!report.unreadable.empty()) {
        fprintf(stderr, "无法读取日志: %s\n", report.unreadable.c_str());
        return 1;
    }
    if (!report.written) {
        fprintf(stderr, "无法写入报告: %s\n", report.pagePath.c_str());
        return 1;
    }
    for (const LineReport& line : report.lines) {
        char connect[16], receive[16];
        printf("%s: %lld 次探测, %lld 行跳过; 连接延时中位数 %s ms, 接收数据延时中位数 %s ms\n", line.name.c_str(),
               static_cast<long long>(line.stats->Probes()), static_cast<long long>(line.read.skipped),
               MedianText(line.stats->Connect().Percentile(0.5), connect),
               MedianText(line.stats->Receive().Percentile(0.5), receive));
    }
    printf("报告: %s\n表格: %s\n", report.pagePath.c_str(), report.csvPath.c_str());
    if (open)
        ShellExecuteA(nullptr, "open", report.pagePath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return 0;
}

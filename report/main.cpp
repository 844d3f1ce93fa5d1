// QuorvexReport [--no-open] [LOG]: reads the program's log (ping日志.log
// beside this exe when none is named; dropping a log on the exe names it),
// writes ping日志.html beside the log and opens it in the default browser.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "common/program_texts.h"
#include "common/run_directory.h"
#include "report/make_report.h"

namespace {

unsigned long ModulePath(char* buffer, unsigned long size)
{
    return GetModuleFileNameA(nullptr, buffer, size);
}

} // namespace

int main(int argc, char** argv)
{
    bool open = true;
    Text log;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-open") == 0)
            open = false;
        else if (log.empty())
            log = argv[i];
        else {
            fprintf(stderr, "用法: QuorvexReport [--no-open] [日志文件]\n");
            return 2;
        }
    }
    if (log.empty())
        log = DirectoryOfPath(ReadWholePath(ModulePath)) + texts::kLogFileName;

    // One line of progress, rewritten in place, for a log of more than a few blocks.
    const ReportOutcome report = MakeReport(log, [](int64_t read, int64_t total) {
        if (total > (int64_t(16) << 20))
            fprintf(stderr, "\r读取 %lld / %lld MiB", static_cast<long long>(read >> 20), static_cast<long long>(total >> 20));
    });
    if (report.bytes > (int64_t(16) << 20))
        fprintf(stderr, "\n");
    if (!report.read) {
        fprintf(stderr, "无法读取日志: %s\n", log.c_str());
        return 1;
    }
    if (!report.written) {
        fprintf(stderr, "无法写入报告: %s\n", report.htmlPath.c_str());
        return 1;
    }
    printf("%lld 次探测, %lld 行跳过; 连接延时中位数 %d ms, 接收数据延时中位数 %d ms\n报告: %s\n",
           static_cast<long long>(report.probes), static_cast<long long>(report.skipped), report.connectMedian,
           report.receiveMedian, report.htmlPath.c_str());
    if (open)
        ShellExecuteA(nullptr, "open", report.htmlPath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return 0;
}

// The log's report: reading every line form back, the statistics of a log
// whose figures are known, and the page it makes, on real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/unique_handle.h"
#include "logfile/timestamp.h"
#include "probe/result_line.h"
#include "report/html_report.h"
#include "report/log_reader.h"
#include "report/log_stats.h"
#include "report/make_report.h"
#include "tests/support/temp_dir.h"

namespace {

std::string LogLine(const LocalDateTime& when, const Text& result)
{
    return FormatDateTime(when) + "   " + result + "\r\n";
}

} // namespace

TEST(LogLine, EveryFormTheProgramWritesReadsBackAndNothingElseDoes)
{
    const Text c12 = ConnectPart(12);
    const struct {
        std::string line;
        bool ok;
        ResultFields::Kind kind;
        int connect, receive, bytes;
        LocalDateTime when;
    } cases[] = {
        {"2024年3月5日14时7分9秒   连接失败", true, ResultFields::kConnectFailed, 0, 0, 0, {2024, 3, 5, 14, 7, 9}},
        {"2024年3月5日14时7分   " + SendFailedLine(c12), true, ResultFields::kSendFailed, 12, 0, 0, {2024, 3, 5, 14, 7, 0}},
        {"2024年3月5日14时   " + ReceiveFailedLine(c12), true, ResultFields::kReceiveFailed, 12, 0, 0, {2024, 3, 5, 14, 0, 0}},
        {"2024年3月5日   " + SuccessLine(c12, 31, 20480), true, ResultFields::kSuccess, 12, 31, 20480, {2024, 3, 5, 0, 0, 0}},
        {"2024年3月5日0时0分9秒   " + SuccessLine(ConnectPart(-3), 0, 1), true, ResultFields::kSuccess, -3, 0, 1,
         {2024, 3, 5, 0, 0, 9}},
        {"2026年12月31日23时59分59秒   " + SuccessLine(ConnectPart(1007), 999, 38), true, ResultFields::kSuccess, 1007,
         999, 38, {2026, 12, 31, 23, 59, 59}},
        // Broken lines: none of them is a line of the log.
        {"", false, {}, 0, 0, 0, {}},
        {"2024年3月5日14时7分9秒连接失败", false, {}, 0, 0, 0, {}},                 // no gap
        {"2024年3月5日14时7分9秒    连接失败", false, {}, 0, 0, 0, {}},             // four spaces
        {"2024年13月5日   连接失败", false, {}, 0, 0, 0, {}},                      // no such month
        {"2024年3月5日25时   连接失败", false, {}, 0, 0, 0, {}},                   // no such hour
        {"3月5日   连接失败", false, {}, 0, 0, 0, {}},                             // no year
        {"2024年3月5日   连接失败 ", false, {}, 0, 0, 0, {}},                      // a space after it
        {"2024年3月5日   连接延时:12ms", false, {}, 0, 0, 0, {}},                  // a connect part alone
        {"2024年3月5日   " + SuccessLine(c12, 31, 20480) + "0", true, ResultFields::kSuccess, 12, 31, 204800,
         {2024, 3, 5, 0, 0, 0}},
        {"2024年3月5日   " + c12 + "   接收数据延时:ms   接收数据长度:1", false, {}, 0, 0, 0, {}},
        {"2024年3月5日   连接延时:99999999999ms   接收数据失败", false, {}, 0, 0, 0, {}}, // past 32 bits
        {"2024年3月5日   连接失败\r", false, {}, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        LogEntry entry;
        ASSERT_EQ(ParseLogLine(c.line, entry), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(entry.result.kind, c.kind) << c.line;
        EXPECT_EQ(entry.result.connectMs, c.connect) << c.line;
        EXPECT_EQ(entry.result.receiveMs, c.receive) << c.line;
        EXPECT_EQ(entry.result.bytes, c.bytes) << c.line;
        EXPECT_EQ(FormatDateTime(entry.when), FormatDateTime(c.when)) << c.line;
    }
}

TEST(SecondsOf, CountsDaysAcrossMonthsYearsAndLeapDays)
{
    EXPECT_EQ(SecondsOf({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(SecondsOf({2024, 3, 1, 0, 0, 0}) - SecondsOf({2024, 2, 28, 0, 0, 0}), 2 * 86400); // a leap day
    EXPECT_EQ(SecondsOf({2023, 3, 1, 0, 0, 0}) - SecondsOf({2023, 2, 28, 0, 0, 0}), 86400);
    EXPECT_EQ(SecondsOf({2027, 1, 1, 0, 0, 0}) - SecondsOf({2026, 12, 31, 23, 59, 59}), 1);
    EXPECT_EQ(SecondsOf({2026, 12, 16, 6, 50, 25}), 1797403825);
}

namespace {

// A log of known figures, newest line first as the program writes it: ten
// probes a minute apart from 10:00 to 10:09, the 10:03 to 10:05 ones failing.
struct Fixture {
    std::string text;
    Fixture()
    {
        const int connect[] = {5, 1, 2, 3, 0, 0, 0, 8, 9, 10}; // by minute
        for (int minute = 9; minute >= 0; --minute) {
            const LocalDateTime when{2026, 12, 16, 10, minute, 0};
            Text result;
            if (minute == 3)
                result = ConnectFailedLine();
            else if (minute == 4)
                result = SendFailedLine(ConnectPart(connect[minute]));
            else if (minute == 5)
                result = ReceiveFailedLine(ConnectPart(connect[minute]));
            else
                result = SuccessLine(ConnectPart(connect[minute]), 10 * connect[minute], 38);
            text += LogLine(when, result);
        }
    }
};

} // namespace

TEST(LogReport, TheFiguresOfAKnownLog)
{
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    // Two broken lines and a last line cut short, all counted as skipped.
    ASSERT_TRUE(WriteWholeFile(path, "garbage\r\n" + Fixture().text + "x\n" + "2026年12月16日9时   连接"));
    LocalDateTime oldest{}, newest{};
    ASSERT_TRUE(EndTimes(path, oldest, newest));
    EXPECT_EQ(FormatDateTime(oldest), "2026年12月16日10时");
    EXPECT_EQ(FormatDateTime(newest), "2026年12月16日10时9分");
    LogStats stats(oldest, newest, 10);
    const ReadOutcome read = ReadLogFile(path, [&](const LogEntry& e) { stats.Add(e); });
    stats.Finish();
    EXPECT_EQ(read.skipped, 3);
    EXPECT_EQ(stats.Probes(), 10);
    EXPECT_EQ(stats.Failures(ResultFields::kConnectFailed), 1);
    EXPECT_EQ(stats.Failures(ResultFields::kSendFailed), 1);
    EXPECT_EQ(stats.Failures(ResultFields::kReceiveFailed), 1);
    // Connect times of the nine probes that connected: 0 0 1 2 5 8 9 10 ... sorted 0,0,1,2,3?,...
    // minutes 0,1,2,4,5,6,7,8,9 give 5,1,2,0,0,0,8,9,10: sorted 0 0 0 1 2 5 8 9 10.
    EXPECT_EQ(stats.Connect().Count(), 9);
    EXPECT_EQ(stats.Connect().Percentile(0.5), 2);
    EXPECT_EQ(stats.Connect().Percentile(0.9), 10);
    EXPECT_EQ(stats.Connect().Largest(), 10);
    // Receive times of the seven successes: 50 10 20 0 80 90 100, sorted 0 10 20 50 80 90 100.
    EXPECT_EQ(stats.Receive().Count(), 7);
    EXPECT_EQ(stats.Receive().Percentile(0.5), 50);
    EXPECT_EQ(stats.Receive().Percentile(0.99), 100);
    ASSERT_EQ(stats.Outages().size(), 1u);
    EXPECT_EQ(stats.Outages()[0].probes, 3);
    EXPECT_EQ(FormatDateTime(stats.Outages()[0].from), "2026年12月16日10时3分");
    EXPECT_EQ(FormatDateTime(stats.Outages()[0].to), "2026年12月16日10时5分");
    EXPECT_EQ(stats.Hour(10).probes, 10);
    EXPECT_EQ(stats.Hour(10).failures, 3);
    // One slot a minute, oldest first.
    ASSERT_EQ(stats.Slots().size(), 10u);
    EXPECT_EQ(stats.Slots()[3].failures, 1);
    EXPECT_EQ(stats.Slots()[9].Percentile(stats.Slots()[9].connect, 0.5), 10);
}

TEST(LogReport, ALongRunWithoutLineEndsIsOneSkippedLine)
{
    // Three blocks' worth of bytes with no line end, between two lines of the log.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const std::string line = LogLine({2026, 12, 16, 10, 0, 1}, ConnectFailedLine());
    ASSERT_TRUE(WriteWholeFile(path, line + std::string(3 << 20, 'x') + "\r\n" + line + std::string(5000, 'y')));
    int64_t lines = 0;
    const ReadOutcome read = ReadLogFile(path, [&](const LogEntry&) { ++lines; });
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(read.skipped, 2) << "the long run, and the cut run at the end";
}

TEST(LogReport, ReadsALogTheProgramHoldsOpenAndNeverWritesToIt)
{
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const std::string old = Fixture().text;
    ASSERT_TRUE(WriteWholeFile(path, old));
    // Held as the program holds it while it writes a line.
    UniqueHandle writer(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.IsValid());
    FILETIME before = {}, after = {};
    GetFileTime(writer.Get(), nullptr, nullptr, &before);
    const ReportOutcome report = MakeReport(path, nullptr);
    EXPECT_TRUE(report.read && report.written);
    EXPECT_EQ(report.probes, 10);
    EXPECT_EQ(report.htmlPath, dir.File("ping日志.html"));
    GetFileTime(writer.Get(), nullptr, nullptr, &after);
    EXPECT_EQ(CompareFileTime(&before, &after), 0);
    EXPECT_TRUE(ReadWholeFile(path) == old) << "the report changed the log";
}

TEST(LogReport, ThePageIsUtf8AndEscapesWhatComesFromOutside)
{
    TempDir dir;
    // What a file name may hold of HTML's own characters; the rest through the escape itself.
    const std::string folder = dir.File("a&b'c");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string path = folder + "\\ping日志.log";
    ASSERT_TRUE(WriteWholeFile(path, Fixture().text));
    const ReportOutcome report = MakeReport(path, nullptr);
    ASSERT_TRUE(report.written);
    const std::string page = ReadWholeFile(report.htmlPath);
    EXPECT_NE(page.find("a&amp;b&#39;c"), std::string::npos);
    EXPECT_EQ(page.find("a&b'c"), std::string::npos);
    EXPECT_EQ(EscapeHtml("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
    EXPECT_NE(page.find(u8"连接延时"), std::string::npos) << "not UTF-8";
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos) << "the page reaches outside";
    EXPECT_NE(page.find("class=\"connect-median\" points=\""), std::string::npos);
}

// The log's report: reading every line form back, the statistics of a log
// whose figures are known, and the page it makes, on real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/unique_handle.h"
#include "logfile/timestamp.h"
#include "probe/result_line.h"
#include "report/line_splitter.h"
#include "report/log_reader.h"
#include "report/log_stats.h"
#include "report/make_report.h"
#include "report/page_text.h"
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

TEST(SecondsOf, CountsDaysAcrossMonthsYearsAndLeapDaysAndComesBack)
{
    EXPECT_EQ(SecondsOf({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(SecondsOf({2024, 3, 1, 0, 0, 0}) - SecondsOf({2024, 2, 28, 0, 0, 0}), 2 * 86400); // a leap day
    EXPECT_EQ(SecondsOf({2023, 3, 1, 0, 0, 0}) - SecondsOf({2023, 2, 28, 0, 0, 0}), 86400);
    EXPECT_EQ(SecondsOf({2027, 1, 1, 0, 0, 0}) - SecondsOf({2026, 12, 31, 23, 59, 59}), 1);
    EXPECT_EQ(SecondsOf({2026, 12, 16, 6, 50, 25}), 1797403825);
    // Every day from 1601, Windows' first year, to past 2100, which is no leap year, and back.
    for (int64_t s = SecondsOf({1601, 1, 1, 0, 0, 0}); s < SecondsOf({2101, 3, 2, 0, 0, 0}); s += 86400 + 3661) {
        const LocalDateTime when = DateTimeOfSeconds(s);
        ASSERT_EQ(SecondsOf(when), s) << FormatDateTime(when);
        LocalDateTime read{};
        ASSERT_NE(ParseDateTime(FormatDateTime(when), read), 0u) << FormatDateTime(when);
    }
}

TEST(MsCounter, ExactPercentilesOverTheTableAndBothSidesOfIt)
{
    MsCounter empty;
    EXPECT_FALSE(empty.Percentile(0.5).has_value());
    EXPECT_FALSE(empty.Largest().has_value());
    // Below the table, in it, and beyond it, added out of order.
    MsCounter c;
    for (int32_t ms : {7000, -3, 5, MsCounter::kTabled, 5, INT32_MIN, 4095, 100000, 0, INT32_MAX})
        c.Add(ms);
    // Sorted: INT32_MIN -3 0 5 5 4095 4096 7000 100000 INT32_MAX.
    const struct {
        double fraction;
        int32_t ms;
    } cases[] = {{0.05, INT32_MIN}, {0.2, -3}, {0.3, 0}, {0.5, 5}, {0.6, 4095}, {0.7, 4096}, {0.8, 7000}, {0.9, 100000}, {1.0, INT32_MAX}};
    for (const auto& k : cases)
        EXPECT_EQ(c.Percentile(k.fraction), k.ms) << k.fraction;
    EXPECT_EQ(c.Largest(), INT32_MAX);
    MsCounter negativeOnly;
    negativeOnly.Add(-8);
    negativeOnly.Add(-2);
    EXPECT_EQ(negativeOnly.Largest(), -2);
    MsCounter merged;
    merged.Merge(c);
    merged.Merge(negativeOnly);
    EXPECT_EQ(merged.Count(), 12);
    EXPECT_EQ(merged.Percentile(0.25), -3); // rank 3 of INT32_MIN -8 -3 -2 ...
}

namespace {

// What a splitter hands its sink, as one text: each line in brackets, each broken piece as "!".
struct Recorder {
    std::string seen;
    void Line(std::string_view text) { seen += "[" + std::string(text) + "]"; }
    void Broken() { seen += "!"; }
};

std::string SplitInBlocks(const std::string& bytes, const std::vector<size_t>& cuts)
{
    LineSplitter splitter;
    Recorder recorder;
    size_t from = 0;
    for (size_t cut : cuts) {
        splitter.Feed(bytes.data() + from, cut - from, recorder);
        from = cut;
    }
    splitter.Feed(bytes.data() + from, bytes.size() - from, recorder);
    splitter.Finish(recorder);
    return recorder.seen;
}

} // namespace

TEST(LineSplitter, GivesTheSameLinesWhereverTheBlocksEnd)
{
    const std::string longest(LineSplitter::kLongestLine, 'x');
    const struct {
        std::string bytes, lines;
    } cases[] = {
        {"a\r\nbc\r\n", "[a][bc]"},
        {"\r\n\r\n", "[][]"},
        {"a\nb\r\n", "![b]"},             // a line feed without its carriage return
        {"a\r\r\n", "[a\r]"},            // only the last CR belongs to the line end
        {"a\r\nrest", "[a]!"},             // the last line cut short
        {"a\r\nrest\r", "[a]!"},
        {longest + "\r\n", "!"},           // one byte more than the longest line with its CR
        {longest.substr(1) + "\r\nz\r\n", "[" + longest.substr(1) + "][z]"},
        {longest + longest + "\r\nz\r\n", "![z]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(SplitInBlocks(c.bytes, {}), c.lines) << c.bytes;
        // Every cut into two blocks, and every cut into one-byte blocks, between a CR and its LF too.
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut)
            ASSERT_EQ(SplitInBlocks(c.bytes, {cut}), c.lines) << "cut at " << cut << " of " << c.bytes.size();
        std::vector<size_t> everyByte;
        for (size_t cut = 1; cut < c.bytes.size(); ++cut)
            everyByte.push_back(cut);
        ASSERT_EQ(SplitInBlocks(c.bytes, everyByte), c.lines) << "one byte a block";
    }
    EXPECT_EQ(FindLineFeed(nullptr, nullptr), nullptr);
}

TEST(PageText, FiguresAsAPersonReadsThem)
{
    const struct {
        int64_t seconds;
        const char* words;
    } durations[] = {{0, u8"0秒"}, {45, u8"45秒"}, {180, u8"3分0秒"}, {5640, u8"1小时34分"}, {3600, u8"1小时0分"},
                     {2 * 86400 + 3 * 3600 + 5 * 60 + 9, u8"2天3小时5分"}};
    for (const auto& d : durations)
        EXPECT_EQ(DurationInWords(d.seconds), d.words) << d.seconds;
    EXPECT_EQ(Grouped(0), "0");
    EXPECT_EQ(Grouped(999), "999");
    EXPECT_EQ(Grouped(1000), "1,000");
    EXPECT_EQ(Grouped(1141152), "1,141,152");
    EXPECT_EQ(Percent(1, 0), "-");
    EXPECT_EQ(Percent(997, 1000), "99.70 %");
    EXPECT_EQ(JsonString(u8"a\"</script>&\u2028"), "\"a\\\"\\u003c/script\\u003e\\u0026\\u2028\"");
}

TEST(LineNames, EachLogIsNamedByItsFolderAndTheNamesDiffer)
{
    const struct {
        std::vector<Text> logs, names;
    } cases[] = {
        {{"D:\\线路A\\ping日志.log"}, {"线路A"}},
        {{"D:\\线路A\\ping日志.log", "D:\\线路B\\ping日志.log"}, {"线路A", "线路B"}},
        {{"D:\\一\\线路A\\ping日志.log", "E:\\二\\线路A\\ping日志.log", "D:\\线路B\\ping日志.log"},
         {"一\\线路A", "二\\线路A", "线路B"}},
        {{"D:\\线路A\\ping日志.log", "D:\\线路A\\ping日志.log"}, {"线路A", "线路A (2)"}},
        {{"D:\\ping日志.log", "D:\\x\\ping日志.log"}, {"D:", "x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineNames(c.logs), c.names) << c.logs.front();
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

ReportOutcome ReportOf(const std::vector<Text>& logs)
{
    ReportRequest request;
    request.logs = logs;
    return MakeReport(request);
}

TEST(LogReport, TheFiguresOfAKnownLog)
{
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    // Two broken lines and a last line cut short, all counted as skipped.
    ASSERT_TRUE(WriteWholeFile(path, "garbage\r\n" + Fixture().text + "x\n" + "2026年12月16日9时   连接"));
    LocalDateTime oldest{}, newest{};
    int64_t bytes = 0;
    ASSERT_TRUE(EndTimes(path, oldest, newest, bytes));
    EXPECT_EQ(FormatDateTime(oldest), "2026年12月16日10时");
    EXPECT_EQ(FormatDateTime(newest), "2026年12月16日10时9分");
    LogStats stats(60);
    const ReadOutcome read = ReadLogFile(path, stats);
    stats.Finish();
    EXPECT_EQ(read.skipped, 3);
    EXPECT_EQ(stats.Probes(), 10);
    EXPECT_EQ(stats.Failures(ResultFields::kConnectFailed), 1);
    EXPECT_EQ(stats.Failures(ResultFields::kSendFailed), 1);
    EXPECT_EQ(stats.Failures(ResultFields::kReceiveFailed), 1);
    // The nine probes that connected, minutes 0 1 2 4 5 6 7 8 9: 5 1 2 0 0 0 8 9 10, sorted 0 0 0 1 2 5 8 9 10.
    EXPECT_EQ(stats.Connect().Count(), 9);
    EXPECT_EQ(stats.Connect().Percentile(0.5), 2);
    EXPECT_EQ(stats.Connect().Percentile(0.9), 10);
    EXPECT_EQ(stats.Connect().Largest(), 10);
    // The seven successes: 50 10 20 0 80 90 100, sorted 0 10 20 50 80 90 100.
    EXPECT_EQ(stats.Receive().Count(), 7);
    EXPECT_EQ(stats.Receive().Percentile(0.5), 50);
    EXPECT_EQ(stats.Receive().Percentile(0.99), 100);
    // Down from the failure at 10:03 until the success at 10:06.
    ASSERT_EQ(stats.Outages().size(), 1u);
    EXPECT_EQ(stats.Outages()[0].probes, 3);
    EXPECT_EQ(FormatDateTime(stats.Outages()[0].from), "2026年12月16日10时3分");
    EXPECT_EQ(FormatDateTime(stats.Outages()[0].to), "2026年12月16日10时5分");
    EXPECT_EQ(stats.Outages()[0].Seconds(), 180);
    EXPECT_EQ(stats.OutageSeconds(), 180);
    EXPECT_EQ(stats.Hour(10).probes, 10);
    EXPECT_EQ(stats.Hour(10).failures, 3);
    // One bucket a minute, oldest first.
    ASSERT_EQ(stats.Buckets().size(), 10u);
    EXPECT_EQ(stats.Buckets()[0].start, SecondsOf({2026, 12, 16, 10, 0, 0}));
    EXPECT_EQ(stats.Buckets()[3].failures[ResultFields::kConnectFailed], 1);
    EXPECT_EQ(stats.Buckets()[3].connectMedian, Bucket::kNone);
    EXPECT_EQ(stats.Buckets()[4].connectMedian, 0);
    EXPECT_EQ(stats.Buckets()[4].receiveMedian, Bucket::kNone);
    EXPECT_EQ(stats.Buckets()[9].connectMedian, 10);
    EXPECT_EQ(stats.Buckets()[9].receive90, 100);
}

TEST(LogReport, StretchesOfFailuresAtEitherEndAndAClockSetBack)
{
    // Newest first: two failures at the newest end (still down), a success,
    // then the clock set back by a minute: 10:01 comes again, older in the file.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const Text ok = SuccessLine(ConnectPart(4), 40, 38);
    ASSERT_TRUE(WriteWholeFile(path, LogLine({2026, 12, 16, 10, 2, 30}, ConnectFailedLine()) +
                                         LogLine({2026, 12, 16, 10, 2, 0}, ConnectFailedLine()) +
                                         LogLine({2026, 12, 16, 10, 1, 10}, ok) +
                                         LogLine({2026, 12, 16, 10, 0, 50}, ConnectFailedLine()) +
                                         LogLine({2026, 12, 16, 10, 1, 20}, SuccessLine(ConnectPart(8), 80, 38))));
    LogStats stats(60);
    ReadLogFile(path, stats);
    stats.Finish();
    ASSERT_EQ(stats.Outages().size(), 2u);
    EXPECT_EQ(stats.Outages()[0].Seconds(), 30) << "down since 10:02, as far as the log goes";
    EXPECT_EQ(stats.Outages()[1].Seconds(), 20) << "from 10:00:50 to the success at 10:01:10";
    EXPECT_EQ(stats.OutageSeconds(), 50);
    // 10:01 met twice: one bucket of both records' probes.
    ASSERT_EQ(stats.Buckets().size(), 3u);
    EXPECT_EQ(stats.Buckets()[1].start, SecondsOf({2026, 12, 16, 10, 1, 0}));
    EXPECT_EQ(stats.Buckets()[1].probes, 2);
}

TEST(LogReport, ALongRunWithoutLineEndsIsOneSkippedLine)
{
    // Three blocks' worth of bytes with no line end, between two lines of the log.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const std::string line = LogLine({2026, 12, 16, 10, 0, 1}, ConnectFailedLine());
    ASSERT_TRUE(WriteWholeFile(path, line + std::string(3 << 20, 'x') + "\r\n" + line + std::string(5000, 'y')));
    LogStats stats;
    const ReadOutcome read = ReadLogFile(path, stats);
    EXPECT_EQ(stats.Probes(), 2);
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
    const ReportOutcome report = ReportOf({path});
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.lines[0].stats->Probes(), 10);
    EXPECT_EQ(report.pagePath, dir.File("ping日志.html"));
    EXPECT_EQ(report.csvPath, dir.File("ping日志.csv"));
    GetFileTime(writer.Get(), nullptr, nullptr, &after);
    EXPECT_EQ(CompareFileTime(&before, &after), 0);
    EXPECT_TRUE(ReadWholeFile(path) == old) << "the report changed the log";
}

TEST(LogReport, ALogThatCannotBeReadIsNamedAndNothingIsWritten)
{
    TempDir dir;
    CreateDirectoryA(dir.File("a").c_str(), nullptr);
    const std::string good = dir.File("a\\ping日志.log");
    ASSERT_TRUE(WriteWholeFile(good, Fixture().text));
    const ReportOutcome report = ReportOf({good, dir.File("b\\ping日志.log")});
    EXPECT_FALSE(report.written);
    EXPECT_EQ(report.unreadable, dir.File("b\\ping日志.log"));
    EXPECT_EQ(GetFileAttributesA(dir.File("a\\ping日志对比.html").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(dir.File("a\\ping日志对比.csv").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(LogReport, ALogWithoutProbesHasNoFigures)
{
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    ASSERT_TRUE(WriteWholeFile(path, "garbage\r\n"));
    const ReportOutcome report = ReportOf({path});
    ASSERT_TRUE(report.written);
    EXPECT_FALSE(report.lines[0].stats->Connect().Percentile(0.5).has_value());
    const std::string page = ReadWholeFile(report.pagePath);
    for (const char* row : {u8"连接延时中位数 (ms)", u8"接收数据延时中位数 (ms)", u8"可用率"})
        EXPECT_NE(page.find(std::string("<th>") + row + "</th><td class=\"n\">" + (row[0] == u8"可"[0] ? "<b>-</b>" : "-") + "</td>"),
                  std::string::npos)
            << row;
}

TEST(LogReport, ThePageIsUtf8AndEscapesWhatComesFromOutside)
{
    TempDir dir;
    // What a file name may hold of HTML's own characters; the rest through the escapes themselves.
    const std::string folder = dir.File("a&b'c");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string path = folder + "\\ping日志.log";
    ASSERT_TRUE(WriteWholeFile(path, Fixture().text));
    const ReportOutcome report = ReportOf({path});
    ASSERT_TRUE(report.written);
    const std::string page = ReadWholeFile(report.pagePath);
    EXPECT_NE(page.find("a&amp;b&#39;c"), std::string::npos);
    EXPECT_EQ(page.find("a&b'c"), std::string::npos);
    EXPECT_NE(page.find("\"name\":\"a\\u0026b'c\""), std::string::npos) << "the chart's data";
    EXPECT_EQ(EscapeHtml("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
    EXPECT_NE(page.find(u8"连接延时"), std::string::npos) << "not UTF-8";
    EXPECT_EQ(page.find(" src="), std::string::npos) << "the page loads something";
    EXPECT_NE(page.find("Leon Sorokin"), std::string::npos) << "the chart library's licence";
    const std::string csv = ReadWholeFile(report.csvPath);
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    EXPECT_NE(csv.find(u8"\"a&b'c\",2026-12-16 10:03:00,60,1,1,0,0,,,,\r\n"), std::string::npos);
}

namespace {

// Every figure of a finished LogStats, as one text to compare.
std::string Figures(const LogStats& s)
{
    std::string out = std::to_string(s.Probes()) + " probes, failures";
    for (auto k : {ResultFields::kConnectFailed, ResultFields::kSendFailed, ResultFields::kReceiveFailed})
        out += " " + std::to_string(s.Failures(k));
    for (const MsCounter* c : {&s.Connect(), &s.Receive()})
        out += ", " + std::to_string(c->Count()) + " times, median " + std::to_string(c->Percentile(0.5).value_or(-1)) +
               " 90% " + std::to_string(c->Percentile(0.9).value_or(-1));
    out += ", down " + std::to_string(s.OutageSeconds()) + " s in";
    for (const Outage& o : s.Outages())
        out += " [" + std::to_string(o.probes) + " " + FormatDateTime(o.from) + "-" + FormatDateTime(o.to) + " " +
               std::to_string(o.Seconds()) + "s]";
    out += ", span " + FormatDateTime(s.Oldest()) + "-" + FormatDateTime(s.Newest());
    for (const std::vector<Bucket>* series : {&s.Buckets(), &s.ExportBuckets().Buckets()}) {
        out += ", buckets";
        for (const Bucket& b : *series)
            out += " " + std::to_string(b.start % 86400) + ":" + std::to_string(b.probes) + "/" +
                   std::to_string(b.failures[0] + b.failures[1] + b.failures[2]) + "/" +
                   std::to_string(b.connectMedian) + "/" + std::to_string(b.receive90);
    }
    for (int h = 0; h < 24; ++h)
        out += h == 10 || h == 11 ? " hour " + std::to_string(h) + ":" + std::to_string(s.Hour(h).probes) + "/" +
                                        std::to_string(s.Hour(h).failures)
                                  : "";
    return out;
}

// Lines ten seconds apart, newest first, from 11:00 back; failing where pattern says "x".
std::vector<LogEntry> EntriesOf(const std::string& pattern)
{
    std::vector<LogEntry> entries;
    const int64_t newest = SecondsOf({2026, 12, 16, 11, 0, 0});
    for (size_t i = 0; i < pattern.size(); ++i) {
        LogEntry e{};
        e.seconds = newest - 10 * static_cast<int64_t>(i);
        e.when = DateTimeOfSeconds(e.seconds);
        e.result.kind = pattern[i] == 'x' ? ResultFields::kConnectFailed : ResultFields::kSuccess;
        e.result.connectMs = static_cast<int32_t>(i % 7);
        e.result.receiveMs = static_cast<int32_t>(10 + i % 13);
        entries.push_back(e);
    }
    return entries;
}

} // namespace

TEST(LogStatsInTwoParts, GiveTheFiguresOfOnePassWhereverTheyMeet)
{
    // Stretches of failures at the newest end, across minute edges, at the oldest end.
    for (const std::string pattern : {"xxoooooxxxxxxxxxooooooxoooooxxxxxxxxxxxxxoooox", "oooooooooooxxxxxxxxxxxxxxxxxxx",
                                      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "ooooooxooooooxooooooxooooooxoooooo"}) {
      // The chart's buckets a minute wide, and narrower beside the export's minutes.
      for (int64_t width : {60, 20}) {
        const std::vector<LogEntry> entries = EntriesOf(pattern);
        LogStats whole(width);
        for (const LogEntry& e : entries)
            whole.Add(e);
        whole.Finish();
        // Every place where a new minute begins, as the reader splits.
        for (size_t split = 1; split < entries.size(); ++split) {
            if (entries[split].seconds / 60 == entries[split - 1].seconds / 60)
                continue;
            LogStats newer(width), older(width);
            older.ContinueNewerPart();
            for (size_t i = 0; i < entries.size(); ++i)
                (i < split ? newer : older).Add(entries[i]);
            newer.Append(older);
            newer.Finish();
            ASSERT_EQ(Figures(newer), Figures(whole)) << pattern << " split before line " << split << ", width " << width;
        }
      }
    }
}

TEST(Buckets, AsNarrowAsTheProbesAndAsWideAsThePageAllows)
{
    const struct {
        int64_t span;
        double interval;
        size_t logs;
        int64_t width;
    } cases[] = {
        {600, 0.5, 1, 1},            // ten minutes at 500 ms: a bucket a second
        {86400, 10, 2, 10},          // a day, a probe every 10 s: a probe a bucket
        {86400, 60, 1, 60},          // a probe a minute
        {7 * 86400, 0.5, 1, 5},      // a week at 500 ms
        {7 * 86400, 0.5, 4, 10},     // four of them
        {13000000, 1, 1, 60},        // five months
        {400 * 86400, 1, 1, 300},    // more than a year
        {0, 60, 1, 60},              // a log of one line
        {int64_t(100) * 365 * 86400, 1, 1, 21600},
        {int64_t(1000) * 365 * 86400, 1, 1, 126144 + 1}, // past days: as wide as the page allows
    };
    for (const auto& c : cases)
        EXPECT_EQ(BucketSecondsFor(c.span, c.interval, c.logs), c.width) << c.span << " s, " << c.logs << " logs";
    // Narrower than a minute: the export keeps minutes.
    LogStats stats(5);
    for (const LogEntry& e : EntriesOf("ooxoooooooooooo"))
        stats.Add(e);
    stats.Finish();
    EXPECT_EQ(stats.Buckets().size(), 15u) << "a probe every 10 s: a bucket each";
    // 10:57:40 to 11:00:00: minutes of 2, 6, 6 and 1 probes, the failure at 10:59:40.
    ASSERT_EQ(stats.ExportBuckets().Seconds(), 60);
    ASSERT_EQ(stats.ExportBuckets().Buckets().size(), 4u);
    EXPECT_EQ(stats.ExportBuckets().Buckets()[0].probes, 2);
    EXPECT_EQ(stats.ExportBuckets().Buckets()[3].probes, 1);
    EXPECT_EQ(stats.ExportBuckets().Buckets()[2].failures[ResultFields::kConnectFailed], 1);
}

TEST(LogReport, ABigLogReadInTwoPartsAtOnceGivesTheFiguresOfOnePass)
{
    // 24 MiB of lines a second apart, an outage of ten minutes around the middle.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    std::string text;
    const int64_t newest = SecondsOf({2026, 12, 16, 23, 0, 0});
    for (int64_t i = 0; text.size() < (size_t(24) << 20); ++i)
        text += LogLine(DateTimeOfSeconds(newest - i), i >= 150000 && i < 150600 ? ConnectFailedLine()
                                                                                : SuccessLine(ConnectPart(i % 9), 20 + i % 31, 38));
    ASSERT_TRUE(WriteWholeFile(path, text));
    LogStats read(60);
    const ReadOutcome outcome = ReadLogFile(path, read);
    read.Finish();
    LogStats onePass(60);
    struct Sink {
        LogStats& stats;
        LogLineParser parser;
        LogEntry e{};
        void Line(std::string_view line)
        {
            if (parser.Parse(line, e))
                stats.Add(e);
        }
        void Broken() {}
    } sink{onePass, {}};
    LineSplitter splitter;
    splitter.Feed(text.data(), text.size(), sink);
    onePass.Finish();
    EXPECT_EQ(outcome.skipped, 0);
    ASSERT_EQ(read.Outages().size(), 1u);
    EXPECT_EQ(read.Outages()[0].probes, 600);
    EXPECT_TRUE(Figures(read) == Figures(onePass)) << "the parts' figures differ from one pass";
}

TEST(LogReport, TheExportWritesEachMinuteAsASpreadsheetReadsIt)
{
    // Across a midnight, where a clock that fell back to 1970 would stand.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const Text ok = SuccessLine(ConnectPart(4), 40, 38);
    ASSERT_TRUE(WriteWholeFile(path, LogLine({1970, 1, 1, 0, 0, 30}, ConnectFailedLine()) +
                                         LogLine({1969, 12, 31, 23, 59, 50}, ok)));
    const ReportOutcome report = ReportOf({path});
    ASSERT_TRUE(report.written);
    const std::string csv = ReadWholeFile(report.csvPath);
    const std::string name = "\"" + report.lines[0].name + "\",";
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), name + "1969-12-31 23:59:00,60,1,0,0,0,4,4,40,40\r\n" + name +
                                                    "1970-01-01 00:00:00,60,1,1,0,0,,,,\r\n");
}

// The log's report: reading every line form back, the statistics of a log
// whose figures are known, and the page it makes, on real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/program_texts.h"
#include "common/text_writer.h"
#include "common/unique_handle.h"
#include "logfile/timestamp.h"
#include "probe/result_line.h"
#include "report/command/make_report.h"
#include "report/command/progress_gate.h"
#include "report/command/sidecar_delta.h"
#include "report/figures/log_stats.h"
#include "report/figures/widths.h"
#include "report/findings/figure_words.h"
#include "report/findings/finding_words.h"
#include "report/findings/rules.h"
#include "report/page/findings_section.h"
#include "report/page/line_colours.h"
#include "report/page/page_text.h"
#include "report/read/encoding.h"
#include "report/read/log_head.h"
#include "report/read/log_reader.h"
#include "report/read/record_splitter.h"
#include "tests/support/temp_dir.h"

namespace {

ResultFields Ok(int32_t connectMs, int32_t receiveMs, int32_t bytes = 38)
{
    return {ResultFields::kSuccess, connectMs, receiveMs, bytes};
}

ResultFields Failed(ResultFields::Kind kind, int32_t connectMs = 0)
{
    return {kind, connectMs, 0, 0};
}

std::string LogLine(const LocalDateTime& when, const ResultFields& result)
{
    return FormatLogRecord(SecondsOf(when), result);
}

// A line of the log read back, the stamp as the log writes it.
std::string StampOf(int64_t seconds)
{
    return FormatDateTime(DateTimeOfSeconds(seconds));
}

std::wstring W(const std::string& path)
{
    return WideOf(path);
}

// A path of the temporary folder back in the ANSI code page, where it fits.
std::string A(const std::wstring& path)
{
    const int bytes = WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &ansi[0], bytes, nullptr, nullptr);
    return ansi;
}

} // namespace

TEST(LogLine, EveryFormTheProgramWritesReadsBackAndNothingElseDoes)
{
    const Text c12 = std::string(texts::kConnectDelay) + "12" + texts::kMs;
    const struct {
        std::string line;
        bool ok;
        ResultFields::Kind kind;
        int connect, receive, bytes;
        LocalDateTime when;
    } cases[] = {
        {"2024年3月5日14时7分9秒   连接失败", true, ResultFields::kConnectFailed, 0, 0, 0, {2024, 3, 5, 14, 7, 9}},
        {"2024年3月5日14时7分   " + FormatResultLine(Failed(ResultFields::kSendFailed, 12)), true, ResultFields::kSendFailed, 12, 0, 0, {2024, 3, 5, 14, 7, 0}},
        {"2024年3月5日14时   " + FormatResultLine(Failed(ResultFields::kReceiveFailed, 12)), true, ResultFields::kReceiveFailed, 12, 0, 0, {2024, 3, 5, 14, 0, 0}},
        {"2024年3月5日   " + FormatResultLine(Ok(12, 31, 20480)), true, ResultFields::kSuccess, 12, 31, 20480, {2024, 3, 5, 0, 0, 0}},
        {"2024年3月5日0时0分9秒   " + FormatResultLine(Ok(-3, 0, 1)), true, ResultFields::kSuccess, -3, 0, 1,
         {2024, 3, 5, 0, 0, 9}},
        {"2026年12月31日23时59分59秒   " + FormatResultLine(Ok(1007, 999)), true, ResultFields::kSuccess, 1007,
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
        {"2024年3月5日   " + FormatResultLine(Ok(12, 31, 20480)) + "0", true, ResultFields::kSuccess, 12, 31, 204800,
         {2024, 3, 5, 0, 0, 0}},
        {"2024年3月5日   " + c12 + "   接收数据延时:ms   接收数据长度:1", false, {}, 0, 0, 0, {}},
        {"2024年3月5日   " + FormatResultLine(Ok(12, 31, 1460)) + "abc", false, {}, 0, 0, 0, {}}, // bytes after the last field
        {"2024年3月5日   连接延时:99999999999ms   接收数据失败", false, {}, 0, 0, 0, {}}, // past 32 bits
        {"2024年3月5日   连接失败\r", false, {}, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        LogEntry entry;
        ASSERT_EQ(ParseLogRecord(c.line, entry), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(entry.result.kind, c.kind) << c.line;
        EXPECT_EQ(entry.result.connectMs, c.connect) << c.line;
        EXPECT_EQ(entry.result.receiveMs, c.receive) << c.line;
        EXPECT_EQ(entry.result.bytes, c.bytes) << c.line;
        EXPECT_EQ(StampOf(entry.seconds), FormatDateTime(c.when)) << c.line;
        // What the line holds, written again as the program writes it, is the line.
        EXPECT_EQ(FormatLogRecord(entry.seconds, entry.result), c.line + "\r\n") << c.line;
    }
}

// A line of a minute the parser has just read takes its quick way: it must
// take and refuse exactly what a fresh reading does, with the same figures.
TEST(LogLine, ALineOfTheMinuteJustReadIsReadAsAFreshOne)
{
    const std::string minute = "2024年3月5日14时7分";
    const std::string seconds[] = {"", "9秒", "09秒", "59秒", "60秒", "123秒", "-0秒", "0秒", "9", "秒", "9秒9秒"};
    const Text c12 = std::string(texts::kConnectDelay) + "12" + texts::kMs;
    const std::string results[] = {
        texts::kConnectFailed,
        FormatResultLine(Failed(ResultFields::kSendFailed, 12)),
        FormatResultLine(Failed(ResultFields::kReceiveFailed, 7)),
        FormatResultLine(Ok(12, 31, 20480)),
        FormatResultLine(Ok(0, 0, 0)),
        FormatResultLine(Ok(-3, 1234, 1)),
        FormatResultLine(Ok(123456789, 2147483647, 999999999)),
        std::string(texts::kConnectDelay) + "0012" + texts::kMs + texts::kSendFailed, // leading zeros, as TakeInteger reads them
        std::string(texts::kConnectDelay) + "99999999999" + texts::kMs + texts::kReceiveFailed, // past 32 bits
        std::string(texts::kConnectDelay) + "2147483648" + texts::kMs + texts::kReceiveFailed,
        c12,                                            // a connect part alone
        c12 + texts::kSendFailed + " ",                 // a byte after a whole form
        c12 + std::string(texts::kReceiveFailed).substr(0, 8), // a form cut short
        c12 + "   接收数据延时:ms   接收数据长度:1",       // no receive time
        c12 + "   接收数据延时:31ms   接收数据长度:",      // no length
        std::string(texts::kConnectDelay) + "ms" + texts::kSendFailed, // no connect time
        "连接失败 ",
        "连接",
        "",
    };
    for (const std::string& second : seconds)
        for (const std::string& result : results)
            for (const char* gap : {"   ", "  ", "    "}) {
                const std::string line = minute + second + gap + result;
                LogRecordParser parser;
                LogEntry primed{}, quick{}, fresh{};
                ASSERT_TRUE(parser.Parse(minute + "1秒   连接失败", primed));
                const bool read = parser.Parse(line, quick);
                ASSERT_EQ(read, ParseLogRecord(line, fresh)) << line;
                if (!read)
                    continue;
                EXPECT_EQ(quick.seconds, fresh.seconds) << line;
                EXPECT_EQ(quick.result.kind, fresh.result.kind) << line;
                EXPECT_EQ(quick.result.connectMs, fresh.result.connectMs) << line;
                EXPECT_EQ(quick.result.receiveMs, fresh.result.receiveMs) << line;
                EXPECT_EQ(quick.result.bytes, fresh.result.bytes) << line;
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
    void Record(std::string_view text) { seen += "[" + std::string(text) + "]"; }
    void Broken() { seen += "!"; }
};

std::string SplitInBlocks(const std::string& bytes, const std::vector<size_t>& cuts)
{
    RecordSplitter splitter;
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

TEST(RecordSplitter, GivesTheSameLinesWhereverTheBlocksEnd)
{
    const std::string longest(RecordSplitter::kLongestRecord, 'x');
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

namespace {

// What a writer hands on, with the size of every handing.
class Collected final : public TextWriter {
public:
    explicit Collected(size_t capacity) : TextWriter(capacity) {}
    std::string text;
    std::vector<size_t> handed;

private:
    void Take(const char* data, size_t size) override
    {
        text.append(data, size);
        handed.push_back(size);
    }
};

} // namespace

TEST(TextWriter, HandsOnTheWholeTextInOrderWhateverItsBuffersRoom)
{
    for (const size_t capacity : {1u, 3u, 16u, 1000u}) {
        Collected out(capacity);
        std::string expected;
        for (size_t n = 0; n < 40; ++n) {
            // A piece of every length, a byte, and room written into, some of it more than the buffer holds.
            const std::string piece(n, static_cast<char>('a' + n % 26));
            out.Append(piece);
            out.Append('|');
            char* at = out.Room(n + 1);
            for (size_t k = 0; k < n / 2; ++k)
                *at++ = static_cast<char>('0' + k % 10);
            out.Commit(at);
            expected += piece + "|";
            for (size_t k = 0; k < n / 2; ++k)
                expected += static_cast<char>('0' + k % 10);
        }
        out.Flush();
        out.Flush();
        EXPECT_EQ(out.text, expected) << capacity;
        for (size_t size : out.handed)
            EXPECT_GT(size, 0u) << capacity << ": nothing is handed on empty";
    }
    Collected few(1000);
    few.Append(std::string(300, 'x'));
    few.Append(std::string(300, 'y'));
    few.Flush();
    EXPECT_EQ(few.handed, std::vector<size_t>{600}) << "what fits the buffer is handed on at once";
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
    // Cut, never rounded across a bound: 99.896 % is not 99.90 %, 96.997 % not 97.00 %; a share on a step stays.
    const struct {
        int64_t part, whole;
        Cut cut;
        const char* shown;
    } percents[] = {{1, 0, Cut::kDown, "-"},          {997, 1000, Cut::kDown, "99.70 %"},
                    {99896, 100000, Cut::kDown, "99.89 %"}, {96997, 100000, Cut::kDown, "96.99 %"},
                    {999, 1000, Cut::kDown, "99.90 %"},  {999, 1000, Cut::kUp, "99.90 %"},
                    {104, 100000, Cut::kUp, "0.11 %"},    {104, 100000, Cut::kDown, "0.10 %"},
                    {1, 1, Cut::kDown, "100.00 %"},      {0, 7, Cut::kUp, "0.00 %"}};
    for (const auto& p : percents)
        EXPECT_EQ(Percent(p.part, p.whole, p.cut), p.shown) << p.part << "/" << p.whole;
    const struct {
        double value;
        int decimals;
        Cut cut;
        const char* shown;
    } decimals[] = {{99.896, 2, Cut::kDown, "99.89"}, {96.997, 2, Cut::kDown, "96.99"}, {99.9, 2, Cut::kDown, "99.90"},
                    {100.0 * 999 / 1000, 2, Cut::kUp, "99.90"}, {0.96, 1, Cut::kDown, "0.9"}, {0.31, 1, Cut::kUp, "0.4"},
                    {1.0, 1, Cut::kUp, "1.0"}, {0.0, 1, Cut::kUp, "0.0"}};
    for (const auto& d : decimals)
        EXPECT_EQ(Decimals(d.value, d.decimals, d.cut), d.shown) << d.value;
    EXPECT_EQ(JsonString(u8"a\"</script>&\u2028"), "\"a\\\"\\u003c/script\\u003e\\u0026\\u2028\"");
}

TEST(LineNames, EachLogIsNamedByItsFolderAndTheNamesDiffer)
{
    const struct {
        std::vector<std::wstring> logs, names;
    } cases[] = {
        {{L"D:\\线路A\\ping日志.log"}, {L"线路A"}},
        {{L"D:\\线路A\\ping日志.log", L"D:\\线路B\\ping日志.log"}, {L"线路A", L"线路B"}},
        {{L"D:\\一\\线路A\\ping日志.log", L"E:\\二\\线路A\\ping日志.log", L"D:\\线路B\\ping日志.log"},
         {L"一\\线路A", L"二\\线路A", L"线路B"}},
        {{L"D:\\线路A\\ping日志.log", L"D:\\线路A\\ping日志.log"}, {L"线路A", L"线路A (2)"}},
        {{L"D:\\ping日志.log", L"D:\\x\\ping日志.log"}, {L"D:", L"x"}},
        {{L"D:\\线路 한국\\ping日志.log", L"D:\\\U0001F680\\ping日志.log"}, {L"线路 한국", L"\U0001F680"}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(LineNames(c.logs) == c.names) << Utf8Of(c.logs.front());
}

TEST(CsvBeside, TheExportTakesThePagesNameWithItsExtension)
{
    const struct {
        std::wstring page, csv;
    } cases[] = {
        {L"D:\\线路A\\ping日志.html", L"D:\\线路A\\ping日志.csv"},
        {L"D:\\a.b\\report", L"D:\\a.b\\report.csv"}, // a dot in a folder is no extension
        {L"D:\\a.b\\report.x.htm", L"D:\\a.b\\report.x.csv"},
        {L"report", L"report.csv"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(CsvBeside(c.page) == c.csv) << Utf8Of(c.page);
}

TEST(ProgressGate, ShowsEachWholePercentOnceAndAtMostTenTimesASecond)
{
    const struct {
        int64_t read;
        uint64_t ms;
        int shown; // -1: not shown
    } steps[] = {
        {0, 0, 0},      {5, 10, -1},  // the same percent
        {20, 50, -1},                 // a new one, too soon after the last
        {30, 100, 30},  {31, 150, -1}, {45, 260, 45},
        {45, 900, -1},                // late, but no new figure
        {99, 901, 99},  {100, 950, 100}, // the end is shown however soon it comes
        {100, 2000, -1},
    };
    ProgressGate gate;
    for (const auto& s : steps) {
        int percent = -1;
        const bool due = gate.Due(s.read, 100, s.ms, percent);
        EXPECT_EQ(due ? percent : -1, s.shown) << s.read << " at " << s.ms << " ms";
    }
    int percent = -1;
    EXPECT_FALSE(ProgressGate().Due(0, 0, 0, percent)) << "a file of nothing";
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
            ResultFields result = Ok(connect[minute], 10 * connect[minute]);
            if (minute == 3)
                result = Failed(ResultFields::kConnectFailed);
            else if (minute == 4)
                result = Failed(ResultFields::kSendFailed, connect[minute]);
            else if (minute == 5)
                result = Failed(ResultFields::kReceiveFailed, connect[minute]);
            text += LogLine(when, result);
        }
    }
};

ReportOutcome ReportOf(const std::vector<std::string>& logs, const std::string& page = "")
{
    ReportRequest request;
    for (const std::string& log : logs)
        request.logs.push_back(W(log));
    request.pagePath = W(page);
    return MakeReport(request);
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..")
            names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(LogReport, TheFiguresOfAKnownLog)
{
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    // Two broken lines and a last line cut short, all counted as skipped.
    ASSERT_TRUE(WriteWholeFile(path, "garbage\r\n" + Fixture().text + "x\n" + "2026年12月16日9时   连接"));
    int64_t oldest = 0, newest = 0, bytes = 0;
    ASSERT_TRUE(EndTimes(W(path), oldest, newest, bytes));
    EXPECT_EQ(StampOf(oldest), "2026年12月16日10时");
    EXPECT_EQ(StampOf(newest), "2026年12月16日10时9分");
    LogStats stats(60, kOutageSeconds);
    const ReadOutcome read = ReadLogFile(W(path), stats);
    stats.Finish();
    EXPECT_EQ(read.status, ReadOutcome::kWhole);
    EXPECT_EQ(read.parts, 1);
    EXPECT_EQ(read.skipped, 3);
    const LineCounts& c = stats.Counts();
    EXPECT_EQ(c.Probes(), 10);
    EXPECT_EQ(c.Failures(ResultFields::kConnectFailed), 1);
    EXPECT_EQ(c.Failures(ResultFields::kSendFailed), 1);
    EXPECT_EQ(c.Failures(ResultFields::kReceiveFailed), 1);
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
    const OutageTracker& outages = stats.Outages();
    ASSERT_EQ(outages.Longest().size(), 1u);
    EXPECT_EQ(outages.Longest()[0].probes, 3);
    EXPECT_EQ(StampOf(outages.Longest()[0].from), "2026年12月16日10时3分");
    EXPECT_EQ(StampOf(outages.Longest()[0].to), "2026年12月16日10时5分");
    EXPECT_EQ(outages.Longest()[0].Seconds(), 180);
    EXPECT_EQ(outages.Seconds(), 180);
    EXPECT_EQ(stats.Hours().Hour(10).probes, 10);
    EXPECT_EQ(stats.Hours().Hour(10).failures, 3);
    // One bucket a minute, oldest first; one clock hour and one day.
    const BucketList& minutes = stats.Chart().Buckets();
    ASSERT_EQ(minutes.size(), 10u);
    EXPECT_EQ(minutes[0].start, SecondsOf({2026, 12, 16, 10, 0, 0}));
    EXPECT_EQ(minutes[3].failures[ResultFields::kConnectFailed], 1);
    EXPECT_EQ(minutes[3].connectMedian, Bucket::kNone);
    EXPECT_EQ(minutes[4].connectMedian, 0);
    EXPECT_EQ(minutes[4].receiveMedian, Bucket::kNone);
    EXPECT_EQ(minutes[9].connectMedian, 10);
    EXPECT_EQ(minutes[9].receive90, 100);
    ASSERT_EQ(stats.Hourly().Buckets().size(), 1u);
    EXPECT_EQ(stats.Hourly().Buckets()[0].start, SecondsOf({2026, 12, 16, 10, 0, 0}));
    EXPECT_EQ(stats.Hourly().Buckets()[0].receiveMedian, 50);
    ASSERT_EQ(stats.Daily().Buckets().size(), 1u);
    EXPECT_EQ(stats.Daily().Buckets()[0].start, SecondsOf({2026, 12, 16, 0, 0, 0}));
    EXPECT_EQ(stats.Daily().Buckets()[0].connect90, 10);
}

TEST(LogReport, StretchesOfFailuresAtEitherEndAndAClockSetBack)
{
    // Newest first: two failures at the newest end (still down), a success,
    // then the clock set back by a minute: 10:01 comes again, older in the file.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const ResultFields down = Failed(ResultFields::kConnectFailed);
    ASSERT_TRUE(WriteWholeFile(path, LogLine({2026, 12, 16, 10, 2, 30}, down) + LogLine({2026, 12, 16, 10, 2, 0}, down) +
                                         LogLine({2026, 12, 16, 10, 1, 10}, Ok(4, 40)) +
                                         LogLine({2026, 12, 16, 10, 0, 50}, down) +
                                         LogLine({2026, 12, 16, 10, 1, 20}, Ok(8, 80))));
    LogStats stats(60, kOutageSeconds);
    ReadLogFile(W(path), stats);
    stats.Finish();
    const std::vector<Outage>& longest = stats.Outages().Longest();
    ASSERT_EQ(longest.size(), 2u);
    EXPECT_EQ(longest[0].Seconds(), 30) << "down since 10:02, as far as the log goes";
    EXPECT_EQ(longest[1].Seconds(), 20) << "from 10:00:50 to the success at 10:01:10";
    EXPECT_EQ(stats.Outages().Seconds(), 50);
    // 10:01 met twice: one bucket of both records' probes.
    const BucketList& buckets = stats.Chart().Buckets();
    ASSERT_EQ(buckets.size(), 3u);
    EXPECT_EQ(buckets[1].start, SecondsOf({2026, 12, 16, 10, 1, 0}));
    EXPECT_EQ(buckets[1].probes, 2);
}

TEST(LogReport, ALongRunWithoutLineEndsIsOneSkippedLine)
{
    // Three blocks' worth of bytes with no line end, between two lines of the log.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const std::string line = LogLine({2026, 12, 16, 10, 0, 1}, Failed(ResultFields::kConnectFailed));
    ASSERT_TRUE(WriteWholeFile(path, line + std::string(3 << 20, 'x') + "\r\n" + line + std::string(5000, 'y')));
    LogStats stats(kMinuteSeconds, kOutageSeconds);
    const ReadOutcome read = ReadLogFile(W(path), stats);
    EXPECT_EQ(stats.Counts().Probes(), 2);
    EXPECT_EQ(read.skipped, 2) << "the long run, and the cut run at the end";
}

TEST(LogReport, TheEndTimesOfALogLargerThanTheirWindowComeFromItsHeadAndTail)
{
    // Two hours a second apart: far more than the window read at either end, cut lines at both edges.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const int64_t newest = SecondsOf({2026, 12, 16, 12, 0, 0});
    std::string text;
    for (int64_t i = 0; i < 7200; ++i)
        text += FormatLogRecord(newest - i, Ok(3, 30 + static_cast<int32_t>(i % 50)));
    ASSERT_GT(text.size(), size_t(4) << 16);
    ASSERT_TRUE(WriteWholeFile(path, text));
    int64_t oldest = 0, newestRead = 0, bytes = 0;
    ASSERT_TRUE(EndTimes(W(path), oldest, newestRead, bytes));
    EXPECT_EQ(newestRead, newest);
    EXPECT_EQ(oldest, newest - 7199);
    EXPECT_EQ(bytes, static_cast<int64_t>(text.size()));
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
    EXPECT_EQ(report.lines[0].stats->Counts().Probes(), 10);
    EXPECT_TRUE(report.pagePath == W(dir.File("ping日志.html")));
    EXPECT_TRUE(report.csvPath == W(dir.File("ping日志.csv")));
    GetFileTime(writer.Get(), nullptr, nullptr, &after);
    EXPECT_EQ(CompareFileTime(&before, &after), 0);
    EXPECT_TRUE(ReadWholeFile(path) == old) << "the report changed the log";
}

TEST(LogReport, ALogThatCannotBeReadIsNamedWithTheSystemsReasonAndNothingIsWritten)
{
    TempDir dir;
    CreateDirectoryA(dir.File("a").c_str(), nullptr);
    CreateDirectoryA(dir.File("busy").c_str(), nullptr);
    const std::string good = dir.File("a\\ping日志.log"), busy = dir.File("busy\\ping日志.log");
    ASSERT_TRUE(WriteWholeFile(good, Fixture().text));
    ASSERT_TRUE(WriteWholeFile(busy, Fixture().text));
    // Held by a program that shares it with no one.
    UniqueHandle holder(CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.IsValid());
    const struct {
        const char* what;
        std::string log;
        unsigned long errors[2]; // the system's reason, either of two
    } cases[] = {
        {"no such file", dir.File("b\\ping日志.log"), {ERROR_PATH_NOT_FOUND, ERROR_FILE_NOT_FOUND}},
        {"no such file in a folder that is there", dir.File("a\\x.log"), {ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND}},
        {"in use", busy, {ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION}},
    };
    for (const auto& c : cases) {
        const ReportOutcome report = ReportOf({good, c.log});
        EXPECT_FALSE(report.written) << c.what;
        EXPECT_TRUE(report.unreadLog == W(c.log)) << c.what;
        EXPECT_EQ(report.unread.status, ReadOutcome::kNotOpened) << c.what;
        EXPECT_TRUE(report.unread.error == c.errors[0] || report.unread.error == c.errors[1])
            << c.what << ": error " << report.unread.error;
        EXPECT_EQ(Listing(dir.File("a")), std::vector<std::string>{"ping日志.log"}) << c.what << ": something was written";
    }
}

TEST(LogReport, ALogThatEndsBeforeItsSizeAtTheOpeningWritesNothing)
{
    // Cut short by another program after the first block was read.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    std::string text;
    for (int64_t i = 0; text.size() < (size_t(1) << 20); ++i)
        text += FormatLogRecord(SecondsOf({2026, 12, 16, 12, 0, 0}) - i, Ok(3, 30));
    ASSERT_TRUE(WriteWholeFile(path, text));
    ReportRequest request;
    request.logs = {W(path)};
    int calls = 0;
    request.progress = [&](const std::wstring&, int64_t, int64_t) {
        if (calls++ != 0)
            return;
        UniqueHandle cutter(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        SetFilePointer(cutter.Get(), 300000, nullptr, FILE_BEGIN);
        SetEndOfFile(cutter.Get());
    };
    const ReportOutcome report = MakeReport(request);
    ASSERT_GE(calls, 1);
    EXPECT_FALSE(report.written);
    EXPECT_TRUE(report.unreadLog == W(path));
    EXPECT_EQ(report.unread.status, ReadOutcome::kCutShort);
    EXPECT_EQ(report.unread.bytes, static_cast<int64_t>(text.size()));
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"ping日志.log"}) << "a page of part of a log";
}

TEST(LogReport, APageOrExportThatCannotBeWrittenLeavesTheEarlierOnesAsTheyWere)
{
    TempDir dir;
    const std::string log = dir.File("ping日志.log");
    ASSERT_TRUE(WriteWholeFile(log, Fixture().text));
    const std::string page = dir.File("r.html"), csv = dir.File("r.csv");
    const struct {
        const char* what;
        std::string folder; // made where a file should go
        bool holdCsv;       // the earlier export held open, as Excel holds it
        std::string failed;
    } cases[] = {
        {"the page is a folder", page, false, page},
        {"the export is a folder", csv, false, csv},
        {"the page's own .part is a folder", page + ".part", false, page},
        {"the earlier export is open in a spreadsheet", "", true, csv},
    };
    for (const auto& c : cases) {
        if (c.folder != page) {
            ASSERT_TRUE(WriteWholeFile(page, "the earlier page")) << c.what;
        }
        if (c.folder != csv) {
            ASSERT_TRUE(WriteWholeFile(csv, "the earlier export")) << c.what;
        }
        if (!c.folder.empty()) {
            ASSERT_TRUE(CreateDirectoryA(c.folder.c_str(), nullptr)) << c.what;
        }
        UniqueHandle holder(c.holdCsv ? CreateFileA(csv.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                                      : INVALID_HANDLE_VALUE);
        const ReportOutcome report = ReportOf({log}, page);
        holder.Reset();
        EXPECT_FALSE(report.written) << c.what;
        EXPECT_TRUE(report.unwritten == W(c.failed)) << c.what << ": " << Utf8Of(report.unwritten);
        EXPECT_NE(report.writeError, 0u) << c.what;
        if (c.folder != page) {
            EXPECT_EQ(ReadWholeFile(page), "the earlier page") << c.what;
        }
        if (c.folder != csv) {
            EXPECT_EQ(ReadWholeFile(csv), "the earlier export") << c.what;
        }
        std::vector<std::string> expected = {"ping日志.log", "r.csv", "r.html"};
        if (c.folder == page + ".part")
            expected.push_back("r.html.part");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(dir.Path()), expected) << c.what << ": a file left behind";
        if (!c.folder.empty())
            RemoveDirectoryA(c.folder.c_str());
        DeleteFileA(page.c_str());
        DeleteFileA(csv.c_str());
    }
    // And with nothing in the way both are written, the earlier ones replaced.
    ASSERT_TRUE(WriteWholeFile(page, "the earlier page"));
    const ReportOutcome report = ReportOf({log}, page);
    EXPECT_TRUE(report.written);
    EXPECT_NE(ReadWholeFile(page).find("<!DOCTYPE html>"), std::string::npos);
    EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"ping日志.log", "r.csv", "r.html"}));
}

TEST(LogReport, AnEarlierPageIsReplacedWithoutAMomentWhenThereIsNone)
{
    // The watch rewrites its page and sidecar every period while a browser may open either, now and
    // then, for a moment: each opening finds the earlier file or the new one, never none.
    TempDir dir;
    const std::string log = dir.File("ping日志.log");
    ASSERT_TRUE(WriteWholeFile(log, Fixture().text));
    const std::string page = dir.File("r.html");
    ASSERT_TRUE(ReportOf({log}, page).written);
    std::atomic<bool> stop{false};
    std::atomic<int> opened{0}, missing{0};
    std::thread browser([&] {
        while (!stop) {
            UniqueHandle file(CreateFileA(page.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
            ++(file.IsValid() ? opened : missing);
            file.Reset();
            Sleep(1);
        }
    });
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(ReportOf({log}, page).written) << "write " << i;
    stop = true;
    browser.join();
    EXPECT_EQ(missing, 0) << "the page was not there " << missing << " times of " << opened + missing;
    EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"ping日志.log", "r.csv", "r.html"}));
}

TEST(LogReport, ALogWithoutProbesHasNoFigures)
{
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    ASSERT_TRUE(WriteWholeFile(path, "garbage\r\n"));
    const ReportOutcome report = ReportOf({path});
    ASSERT_TRUE(report.written);
    EXPECT_FALSE(report.lines[0].stats->Connect().Percentile(0.5).has_value());
    const std::string page = ReadWholeFile(A(report.pagePath));
    // Its row of the order: no place, no grade, no availability, no medians, no jitter; no period, in
    // no headline, and no days.
    EXPECT_NE(page.find(u8"<td class=\"n\">-</td><td class=\"line\""), std::string::npos);
    EXPECT_NE(page.find("<td>-</td><td class=\"n\"><b>-</b></td><td class=\"n\">-</td><td class=\"wrap\">-</td>"
                        "<td class=\"n\">- / -</td><td class=\"n\">- / -</td><td class=\"n\">-</td></tr>"),
              std::string::npos);
    EXPECT_EQ(page.find("id=\"headline\""), std::string::npos);
    EXPECT_EQ(page.find("id=\"days\""), std::string::npos);
}

TEST(LogReport, ThePageListsEveryOutageAndEachDayOfAKnownLog)
{
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    ASSERT_TRUE(WriteWholeFile(path, Fixture().text));
    const ReportOutcome report = ReportOf({path});
    ASSERT_TRUE(report.written);
    const std::string page = ReadWholeFile(A(report.pagePath));
    // Down from 10:03 to the success at 10:06, failing to connect, to send and to receive.
    EXPECT_NE(page.find(u8"data-from=\"2026-12-16T10:03:00\" data-seconds=\"180\" data-step=\"7\""), std::string::npos);
    EXPECT_NE(page.find(u8"<td>连接失败、发送数据失败、接收数据失败</td>"), std::string::npos);
    EXPECT_NE(page.find(u8"每次连续失败至少 30秒"), std::string::npos) << "the threshold said";
    EXPECT_NE(page.find(u8"data-day=\"2026-12-16\" title=\"2026-12-16 " ), std::string::npos);
    // Nine minutes of a day: its share of the day is shown, not its availability on the grades' colours.
    EXPECT_NE(page.find(u8"：可用率 70.00 %，最长的中断 3分0秒，从 2026年12月16日10时3分；只探测了这一天的 0.62 %\""), std::string::npos);
    EXPECT_NE(page.find(u8"<td class=\"n partial\" data-line="), std::string::npos);
    EXPECT_NE(page.find(u8"data-covered=\"0.62\">0.62</td>"), std::string::npos);
    const std::string from = std::to_string(SecondsOf({2026, 12, 16, 10, 3, 0}));
    EXPECT_NE(page.find("\"outages\":[[" + from + ",180,3,7,0]]}],\n\"together\":[],\n\"rules\":{\"outageSeconds\":30,\"lossPercent\":1},"
                        "\"newest\":" + std::to_string(SecondsOf({2026, 12, 16, 10, 9, 0})) + "}"),
              std::string::npos);
    EXPECT_NE(page.find(u8"：9分0秒，1 条线路，约每 60 秒探测一次。"), std::string::npos) << "the headline";
}

TEST(LogReport, OutagesAllLinesSharedAreMarkedAndTheListIsCapped)
{
    // Two lines probed every ten seconds from 9:00 to 19:00: both down 10:00 to 10:05; the first also
    // down for 40 s every ten minutes (one of them within the shared five) and for 20 s, not an outage,
    // at 200 s past each.
    TempDir dir;
    std::vector<std::string> logs;
    for (const bool often : {true, false}) {
        const std::string folder = dir.File(often ? "often" : "seldom");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        std::string text;
        for (int64_t s = 10 * 3600; s >= 0; s -= 10) {
            const bool down = (s >= 3600 && s < 3900) || (often && (s % 600 < 40 || (s % 600 >= 200 && s % 600 < 220)));
            text += LogLine(DateTimeOfSeconds(SecondsOf({2026, 12, 16, 9, 0, 0}) + s),
                            down ? Failed(ResultFields::kConnectFailed) : Ok(5, 50));
        }
        logs.push_back(folder + "\\ping日志.log");
        ASSERT_TRUE(WriteWholeFile(logs.back(), text));
    }
    const ReportOutcome report = ReportOf(logs, dir.File("r.html"));
    ASSERT_TRUE(report.written);
    const std::string page = ReadWholeFile(A(report.pagePath));
    EXPECT_NE(page.find(u8"<li data-kind=\"together\" data-from=\"2026-12-16T10:00:00\" data-seconds=\"300\">"), std::string::npos);
    // The shared five minutes are one row of no line, and no line's own.
    const std::string shared = u8"<tr data-shared=\"1\" data-from=\"2026-12-16T10:00:00\" data-seconds=\"300\"><td class=\"line\">所有线路</td>";
    EXPECT_NE(page.find(shared), std::string::npos);
    EXPECT_EQ(page.find("data-shared", page.find(shared) + shared.size()), std::string::npos) << "no other row";
    const size_t table = page.find("<table id=\"outages\">"), end = page.find("</table>", table);
    EXPECT_EQ(page.find("data-seconds=\"300\" data-step", table), std::string::npos) << "no line's row for the shared minutes";
    size_t rows = 0;
    for (size_t at = table; (at = page.find("<tr data-", at + 1)) < end;)
        ++rows;
    EXPECT_EQ(rows, 50u);
    // The shared row and 59 of 40 s (the newest line's failure is no stretch of any length).
    EXPECT_NE(page.find(u8"另有 10 次更短的中断未列出。"), std::string::npos);
    EXPECT_NE(page.find(u8"另有 5分钟 所有线路同时失败，不计入各线路。"), std::string::npos);
}

namespace {

// Writes the log of one line, newest first, in a folder of its own named for it, from each probe's
// stamp and result; its path.
std::string WriteLine(TempDir& dir, const std::string& name, const std::vector<std::pair<int64_t, ResultFields>>& probes)
{
    const std::string folder = dir.File(name);
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string text;
    for (auto p = probes.rbegin(); p != probes.rend(); ++p)
        text += FormatLogRecord(p->first, p->second);
    const std::string path = folder + "\\ping日志.log";
    return WriteWholeFile(path, text) ? path : "";
}

// The cell of a line's day, from its <td to its </td>.
std::string DayCell(const std::string& page, const std::string& line, const std::string& day)
{
    const size_t cell = page.find("<td class=\"n", page.find("<table id=\"days\">"));
    const size_t of = page.find("data-line=\"" + line + "\" data-day=\"" + day + "\"", cell);
    if (cell == std::string::npos || of == std::string::npos)
        return "";
    const size_t at = page.rfind("<td", of);
    return page.substr(at, page.find("</td>", at) + 5 - at);
}

} // namespace

TEST(LogReport, ALinesOwnRecordKeepsOutTheSharedHourAndTheTimeWithoutProbes)
{
    // Two lines probed every ten seconds through 2026-12-16: both down 14:00 to 15:00; A down three
    // minutes of its own from 18:00, and not probed from 6:00 to 12:00, its probes failing for a
    // minute before and fifty seconds after.
    const int64_t day = SecondsOf({2026, 12, 16, 0, 0, 0});
    const auto at = [&](int h, int m) { return day + h * 3600 + m * 60; };
    TempDir dir;
    std::vector<std::string> logs;
    for (const bool a : {true, false}) {
        std::vector<std::pair<int64_t, ResultFields>> probes;
        for (int64_t t = day; t < day + kDaySeconds; t += 10) {
            if (a && t >= at(6, 0) && t < at(12, 0))
                continue;
            const bool down = (t >= at(14, 0) && t < at(15, 0)) ||
                              (a && ((t >= at(18, 0) && t < at(18, 3)) || (t >= at(5, 59) && t < at(12, 0) + 50)));
            probes.push_back({t, down ? Failed(ResultFields::kReceiveFailed) : Ok(1, 60)});
        }
        logs.push_back(WriteLine(dir, a ? "A" : "B", probes));
    }
    const ReportOutcome report = ReportOf(logs, dir.File("r.html"));
    ASSERT_TRUE(report.written);
    const std::string page = ReadWholeFile(A(report.pagePath));
    // The shared hour: one row of no line, said once apart, on the day of every line.
    EXPECT_NE(page.find(u8"<tr data-shared=\"1\" data-from=\"2026-12-16T14:00:00\" data-seconds=\"3600\">"), std::string::npos);
    EXPECT_NE(page.find(u8"另有 1小时 所有线路同时失败，不计入各线路。"), std::string::npos);
    // The failures table counts every probe, and says how many of each line's failures were of that hour.
    const size_t failures = page.find("<table id=\"failures\">");
    EXPECT_NE(page.find(u8"<p class=\"note\" id=\"failures-shared\">上表的失败包括所有线路同时失败时的探测：B 360 次，A 360 次；"
                        u8"它们不计入各线路的可用率。</p>", failures), std::string::npos)
        << page.substr(page.find("id=\"failures-shared\"", failures), 200);
    const std::string cellA = DayCell(page, "A", "2026-12-16"), cellB = DayCell(page, "B", "2026-12-16");
    EXPECT_NE(cellA.find("data-shared=\"3600\""), std::string::npos) << cellA;
    EXPECT_NE(cellB.find("data-shared=\"3600\""), std::string::npos) << cellB;
    // B lost nothing of its own: its day and its record are whole.
    EXPECT_NE(cellB.find(u8"可用率 100.00 %，没有 30秒 以上的中断"), std::string::npos) << cellB;
    const size_t rowB = page.find("<tr data-line=\"B\""), rowA = page.find("<tr data-line=\"A\"");
    EXPECT_NE(page.substr(rowB, page.find("</tr>", rowB) - rowB).find(u8"<td class=\"wrap\">没有自己的失败</td>"), std::string::npos);
    EXPECT_NE(page.substr(rowB, page.find("</tr>", rowB) - rowB).find("<b>100.00 %</b>"), std::string::npos);
    // A's six hours without probes are said on its day, which is not whole, and hold no outage: its own
    // are the three minutes and the two stretches on either side of the gap, 50 s each.
    EXPECT_NE(cellA.find("data-nodata-seconds=\"21610\""), std::string::npos) << cellA;
    EXPECT_NE(cellA.find(u8"6小时0分 没有探测"), std::string::npos) << cellA;
    EXPECT_NE(cellA.find("class=\"n partial\""), std::string::npos) << cellA;
    EXPECT_EQ(cellA.find("background:#f08a80"), std::string::npos) << "not coloured as a failing day: " << cellA;
    const std::string orderA = page.substr(rowA, page.find("</tr>", rowA) - rowA);
    EXPECT_NE(orderA.find(u8"<td class=\"n\">4分40秒</td>"), std::string::npos) << orderA;
    EXPECT_NE(orderA.find(u8"3分0秒，从"), std::string::npos) << orderA;
    const size_t table = page.find("<table id=\"outages\">"), end = page.find("</table>", table);
    for (const char* row : {"data-from=\"2026-12-16T18:00:00\" data-seconds=\"180\"", "data-from=\"2026-12-16T05:59:00\" data-seconds=\"50\"",
                            "data-from=\"2026-12-16T12:00:00\" data-seconds=\"50\""})
        EXPECT_LT(page.find(row, table), end) << row;
    size_t rows = 0;
    for (size_t r = table; (r = page.find("<tr data-", r + 1)) < end;)
        ++rows;
    EXPECT_EQ(rows, 4u) << "the shared hour and A's three";
    EXPECT_NE(page.find(u8"探测到的时间占整个时段：A 74.98 %，其余线路 100.00 %。"), std::string::npos);
}

TEST(LogReport, AnOutageSaysWhetherItsProbesFailedAtOnceOrWaitedOutTheAnswer)
{
    // A probe every half second from 9:00 to 9:10; failing from 9:02 for 40 s, each at once, and from
    // 9:05 for 45 s, each after the second's wait (1.5 s apart).
    const int64_t start = SecondsOf({2026, 12, 16, 9, 0, 0});
    std::vector<std::pair<int64_t, ResultFields>> probes;
    for (int64_t half = 0; half < 2 * 600; ++half) {
        const int64_t t = start + half / 2;
        if (t >= start + 120 && t < start + 160) {
            probes.push_back({t, Failed(ResultFields::kReceiveFailed)});
        } else if (t >= start + 300 && t < start + 345) {
            if (half % 3 == 0)
                probes.push_back({start + half / 2, Failed(ResultFields::kReceiveFailed)});
        } else {
            probes.push_back({t, Ok(1, 60)});
        }
    }
    TempDir dir;
    const ReportOutcome report = ReportOf({WriteLine(dir, "L", probes)}, dir.File("r.html"));
    ASSERT_TRUE(report.written);
    const std::string page = ReadWholeFile(A(report.pagePath));
    EXPECT_NE(page.find(u8"data-from=\"2026-12-16T09:02:00\" data-seconds=\"40\" data-step=\"4\" data-how=\"at-once\""), std::string::npos);
    EXPECT_NE(page.find(u8"data-from=\"2026-12-16T09:05:00\" data-seconds=\"45\" data-step=\"4\" data-how=\"timeout\""), std::string::npos);
    EXPECT_NE(page.find(u8"<td>每次立即失败</td>"), std::string::npos);
    EXPECT_NE(page.find(u8"<td>每次等满 1 秒没有应答</td>"), std::string::npos);
}

TEST(LogReport, FailuresThatComeAndGoAreOneRowTheirRunsNotListedApart)
{
    // A probe a second from 9:00 to 12:00, from 10:00 to 11:00 failing 40 s of every minute: runs long
    // enough to be outages, of a stretch that comes and goes.
    const int64_t start = SecondsOf({2026, 12, 16, 9, 0, 0});
    std::vector<std::pair<int64_t, ResultFields>> probes;
    for (int64_t s = 0; s < 3 * 3600; ++s) {
        const bool lost = s >= 3600 && s < 7200 && s % 60 < 40;
        probes.push_back({start + s, lost ? Failed(ResultFields::kReceiveFailed) : Ok(1, 60)});
    }
    TempDir dir;
    const ReportOutcome report = ReportOf({WriteLine(dir, "L", probes)}, dir.File("r.html"));
    ASSERT_TRUE(report.written);
    ASSERT_EQ(report.lines[0].stats->Outages().Listed().size(), 60u);
    const std::string page = ReadWholeFile(A(report.pagePath));
    const size_t table = page.find("<table id=\"outages\">"), end = page.find("</table>", table);
    size_t rows = 0;
    for (size_t r = table; (r = page.find("<tr data-", r + 1)) < end;)
        ++rows;
    EXPECT_EQ(rows, 1u);
    const size_t row = page.find("data-kind=\"intermittent\"", table);
    ASSERT_LT(row, end);
    EXPECT_NE(page.substr(row, page.find("</tr>", row) - row).find(u8"时断时续 1小时"), std::string::npos);
    EXPECT_NE(page.find(u8"<li data-kind=\"worst-outage\" data-line=\"L\" data-from=\"2026-12-16T10:00:00\""), std::string::npos);
}

TEST(LogReport, AnOutageWhileAnotherLogHadEndedOrNotBegunIsTheLinesOwn)
{
    // Two lines probed every ten seconds; the first from 9:00 to 11:00, down 10:20 to 10:25; the other's
    // log ended at 10:00, or began at 10:40. Nothing failed together: the outage is the first line's own.
    const struct {
        const char* what;
        int64_t from, to; // the other log's span, seconds from 9:00
    } cases[] = {
        {"the other log ended before it", 0, 3600},
        {"the other log began after it", 6000, 7200},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::vector<std::string> logs;
        for (const bool first : {true, false}) {
            const std::string folder = dir.File(first ? "first" : "other");
            ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
            std::string text;
            for (int64_t s = first ? 7190 : c.to - 10; s >= (first ? 0 : c.from); s -= 10) {
                const bool down = first && s >= 4800 && s < 5100;
                text += LogLine(DateTimeOfSeconds(SecondsOf({2026, 12, 16, 9, 0, 0}) + s),
                                down ? Failed(ResultFields::kConnectFailed) : Ok(5, 50));
            }
            logs.push_back(folder + "\\ping日志.log");
            ASSERT_TRUE(WriteWholeFile(logs.back(), text));
        }
        const ReportOutcome report = ReportOf(logs, dir.File("r.html"));
        ASSERT_TRUE(report.written) << c.what;
        const std::string page = ReadWholeFile(A(report.pagePath));
        const std::string row = "data-from=\"2026-12-16T10:20:00\" data-seconds=\"300\" data-step=\"1\"";
        const size_t at = page.find(row);
        ASSERT_NE(at, std::string::npos) << c.what << ": the outage is listed";
        EXPECT_EQ(page.substr(at, page.find('>', at) - at).find("data-shared"), std::string::npos) << c.what << ": not marked shared";
        EXPECT_EQ(page.find("data-kind=\"together\""), std::string::npos) << c.what << ": no lines failed together";
        EXPECT_EQ(page.find(u8"<span class=\"shared\">"), std::string::npos) << c.what;
        EXPECT_NE(page.find("\"together\":[]"), std::string::npos) << c.what << ": nor in the charts' data";
    }
}

TEST(LogReport, TheOrderTablesAvailabilityIsCutDownAsItsGradeIs)
{
    // 12 500 probes a second apart, 13 of them failing one at a time: 99.896 % answered, under the 99.9 %
    // that 优 takes, so 良; cut up, 99.90 % would stand beside it as if it had reached the bound.
    TempDir dir;
    std::string text;
    for (int64_t i = 12499; i >= 0; --i)
        text += LogLine(DateTimeOfSeconds(SecondsOf({2026, 12, 16, 9, 0, 0}) + i),
                        i % 961 == 480 ? Failed(ResultFields::kConnectFailed) : Ok(5, 50));
    const std::string log = dir.File("ping日志.log");
    ASSERT_TRUE(WriteWholeFile(log, text));
    const ReportOutcome report = ReportOf({log}, dir.File("r.html"));
    ASSERT_TRUE(report.written);
    const std::string page = ReadWholeFile(A(report.pagePath));
    const size_t table = page.find("<table id=\"order\">"), row = page.find("<tr data-line", table);
    ASSERT_NE(row, std::string::npos);
    const std::string cells = page.substr(row, page.find("</tr>", row) - row);
    EXPECT_NE(cells.find(u8">良</td>"), std::string::npos) << cells;
    EXPECT_NE(cells.find(u8"<b>99.89 %</b>"), std::string::npos) << cells;
}

namespace {

// The <li> items of a findings section, in their order: the sentence, and "hidden: " before it where it is hidden.
std::vector<std::string> Items(const std::string& html)
{
    std::vector<std::string> items;
    for (size_t at = 0; (at = html.find("<li ", at)) != std::string::npos; ++at) {
        const size_t open = html.find('>', at), close = html.find("</li>", at);
        const bool hidden = html.compare(open - 7, 7, " hidden") == 0;
        items.push_back((hidden ? "hidden: " : "") + html.substr(open + 1, close - open - 1));
    }
    return items;
}

} // namespace

TEST(FindingsSection, SaysWhatHoldsOfAllLinesFirstAndAFactOfSeveralLinesOnce)
{
    const std::vector<std::string> names = {"A", "B", "C", "D"};
    const std::vector<size_t> order = {3, 0, 1, 2}; // D best
    const SlowHoursFinding slow{0, {20, 23}, 200, 60, 0, 0, 7, 7, true, true};
    SlowHoursFinding slowC = slow, slowD = slow, morning = slow;
    slowC.line = 2;
    slowD.line = 3;
    morning.span = {6, 8};
    // Down in one span of the night, A and C: said once of both as down, never as slow.
    SlowHoursFinding downA = slow, downC = slowC;
    downA.span = downC.span = {2, 3};
    downA.answered = downC.answered = false;
    const auto better = [](size_t b, size_t w, int from) { return BetterHoursFinding{b, w, {from, from + 3}, 50, 200, 7, 7}; };
    const std::vector<Finding> findings = {
        GradeFinding{0, 5, GradeFigure::kAvailability, 100, 50, 5, true, {}},
        // Each of D and A faster than each of B and C from 20 o'clock; at 1 o'clock D than B and C, A than C only.
        better(0, 1, 20), better(0, 2, 20), better(3, 1, 20), better(3, 2, 20),
        better(3, 1, 1), better(3, 2, 1), better(0, 2, 1),
        slow, slowC, slowD, morning, downA, downC,
        WorstOutageFinding{1, {}, std::nullopt},
        TogetherFinding{SecondsOf({2026, 12, 4, 3, 0, 0}), 600},
    };
    const std::vector<std::string> items = Items(FindingsSection(findings, names, order));
    const std::vector<std::string> expected = {
        // A stamp is kept on one line.
        u8"最长的一次中断：B，<span class=\"stamp\">1970年1月1日</span>起，0秒（0 次探测失败）。",
        u8"<span class=\"stamp\">12月4日3时</span>起 10分钟，所有线路同时失败：这是本机网络或网站的问题，不是哪条线路的。",
        std::string("hidden: ") + u8"A：优。可用率 100.00 %，接收数据延时中位数 50 ms，抖动 5 ms；三项都在最好的一档。",
        u8"20时–23时 D、A 都比 B、C 快。",
        u8"hidden: 20时–23时 D 比 C 快：接收数据延时中位数 50 ms 对 200 ms；两条线路都有的 7 个整天中 7 天如此。",
        u8"1时–4时 D 比 B、C 都快。",
        u8"hidden: 1时–4时 D 比 C 快：接收数据延时中位数 50 ms 对 200 ms；两条线路都有的 7 个整天中 7 天如此。",
        u8"hidden: 20时–23时 A 比 B 快：接收数据延时中位数 50 ms 对 200 ms；两条线路都有的 7 个整天中 7 天如此。",
        u8"hidden: 20时–23时 A 比 C 快：接收数据延时中位数 50 ms 对 200 ms；两条线路都有的 7 个整天中 7 天如此。",
        u8"1时–4时 A 比 C 快：接收数据延时中位数 50 ms 对 200 ms；两条线路都有的 7 个整天中 7 天如此。",
        u8"D、A、C 都在 20时–23时 变慢。",
        u8"hidden: A 20时–23时 变慢：接收数据延时中位数 200 ms（其余时间 60 ms），失败 0.0 %（其余 0.0 %）；覆盖这段时间的 7 个整天中 7 天如此。",
        u8"A 6时–8时 变慢：接收数据延时中位数 200 ms（其余时间 60 ms），失败 0.0 %（其余 0.0 %）；覆盖这段时间的 7 个整天中 7 天如此。",
        u8"A、C 都在 2时–3时 断线。",
        u8"hidden: C 20时–23时 变慢：接收数据延时中位数 200 ms（其余时间 60 ms），失败 0.0 %（其余 0.0 %）；覆盖这段时间的 7 个整天中 7 天如此。",
        u8"hidden: C 2时–3时 断线：失败 100 %（其余 0.0 %）；覆盖这段时间的 7 个整天中 7 天如此。",
    };
    std::string said;
    for (const std::string& item : items)
        said += item + "\n";
    EXPECT_EQ(items, expected) << said;
}

TEST(FindingsSection, SaysWhyTheFirstLineLeadsOnceAndFoldsTheRules)
{
    const std::vector<std::string> names = {"A", "B"};
    BetterFinding step{0, 1, {false, 40, 30}, 40, 60, 80, 0, 0, true, false};
    OrderFinding order{{{0}, {1}}, {}, false, {}, {}, 0, {}, step, std::nullopt, 0};
    const std::vector<Finding> findings = {order, RankFinding{0, 1, std::nullopt, {}}, RankFinding{1, 2, step, {}}, step};
    const std::string html = FindingsSection(findings, names, {0, 1});
    const std::vector<std::string> items = Items(html);
    ASSERT_EQ(items.size(), 4u) << html;
    EXPECT_EQ(items[0], u8"排名：1 A；2 B。A 领先 B：40 个小时中 40 个更快（60 ms 对 80 ms）。") << "short, its figures against the next";
    EXPECT_EQ(items[3].rfind("hidden: ", 0), 0u) << "the step the order says is kept, not shown: " << items[3];
    EXPECT_EQ(WordsOf(findings[2], names).sentence, u8"B：第 2 名：同时探测时接收数据延时中位数 80 ms（A 60 ms）。");
    // The rules of what is said of all the lines, one closed fold after it, and never again below.
    const size_t fold = html.find(std::string("<details class=\"rules\"><summary>") + u8"怎么比较的" + "</summary>");
    ASSERT_NE(fold, std::string::npos) << html;
    EXPECT_EQ(html.find("<details", fold + 1), std::string::npos) << html;
    EXPECT_GT(fold, html.find(items[0]));
    EXPECT_NE(html.find("Holm", fold), std::string::npos);
    EXPECT_EQ(html.find("Holm", html.find("</details>")), std::string::npos) << "the better rule is within the order's";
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
    const std::string page = ReadWholeFile(A(report.pagePath));
    EXPECT_NE(page.find("a&amp;b&#39;c"), std::string::npos);
    EXPECT_EQ(page.find("a&b'c"), std::string::npos);
    EXPECT_NE(page.find("\"name\":\"a\\u0026b'c\""), std::string::npos) << "the chart's data";
    EXPECT_EQ(EscapeHtml("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
    EXPECT_NE(page.find(u8"连接延时"), std::string::npos) << "not UTF-8";
    EXPECT_EQ(page.find(" src="), std::string::npos) << "the page loads something";
    EXPECT_NE(page.find("Leon Sorokin"), std::string::npos) << "the chart library's licence";
    const std::string csv = ReadWholeFile(A(report.csvPath));
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    EXPECT_NE(csv.find(u8"\"a&b'c\",2026-12-16 10:03:00,60,1,1,0,0,,,,\r\n"), std::string::npos);
}

TEST(LogReport, ALogInAFolderOutsideTheCodePageIsReadAndNamedAsItIs)
{
    TempDir dir;
    // Korean and an emoji: neither has a byte in code page 936.
    const std::wstring name = L"线路 한국 \U0001F680", folder = W(dir.Path()) + L"\\" + name;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring log = folder + L"\\ping日志.log";
    {
        const std::string text = Fixture().text;
        UniqueHandle file(CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    }
    ReportRequest request;
    request.logs = {log};
    const ReportOutcome report = MakeReport(request);
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.lines[0].stats->Counts().Probes(), 10);
    EXPECT_TRUE(report.lines[0].name == name);
    EXPECT_TRUE(report.pagePath == folder + L"\\ping日志.html");
    EXPECT_NE(GetFileAttributesW(report.csvPath.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(report.pagePath.c_str());
    DeleteFileW(report.csvPath.c_str());
    DeleteFileW(log.c_str());
    RemoveDirectoryW(folder.c_str());
}

namespace {

// Every figure of a finished LogStats, as one text to compare: the counts,
// every stretch kept, every hour of the day and every bucket at every width.
std::string Figures(const LogStats& s)
{
    const LineCounts& c = s.Counts();
    std::string out = std::to_string(c.Probes()) + " probes, failures";
    for (auto k : {ResultFields::kConnectFailed, ResultFields::kSendFailed, ResultFields::kReceiveFailed})
        out += " " + std::to_string(c.Failures(k));
    const auto times = [](const MsCounter& m) {
        return std::to_string(m.Count()) + " times, median " + std::to_string(m.Percentile(0.5).value_or(-1)) + " 90% " +
               std::to_string(m.Percentile(0.9).value_or(-1)) + " 99% " + std::to_string(m.Percentile(0.99).value_or(-1)) +
               " max " + std::to_string(m.Largest().value_or(-1));
    };
    out += ", connect " + times(s.Connect()) + ", receive " + times(s.Receive()) + ", jitter " +
           std::to_string(c.Jitter().value_or(-1));
    out += ", " + std::to_string(s.Outages().Count()) + " stretches, down " + std::to_string(s.Outages().Seconds()) + " s in";
    for (const std::vector<Outage>* outages : {&s.Outages().Longest(), &s.Outages().Listed()}) {
        out += outages == &s.Outages().Listed() ? "; listed" : "";
        for (const Outage& o : *outages)
            out += " [" + std::to_string(o.probes) + " " + StampOf(o.from) + "-" + StampOf(o.to) + " until " +
                   StampOf(o.until) + " steps " + std::to_string(o.steps) + "]";
    }
    if (c.Probes())
        out += ", span " + StampOf(c.Oldest()) + "-" + StampOf(c.Newest());
    for (const ProbeGap& g : s.Gaps().Gaps())
        out += ", no probes " + StampOf(g.from) + "-" + StampOf(g.to);
    for (int h = 0; h < 24; ++h) {
        const HourRow& row = s.Hours().Hour(h);
        out += "\nhour " + std::to_string(h) + ": " + std::to_string(row.probes) + "/" + std::to_string(row.failures) +
               " connect " + times(row.connect) + " receive " + times(row.receive);
    }
    for (const BucketSeries& series : s.AllSeries()) {
        out += "\nbuckets of " + std::to_string(series.Seconds()) + " s:";
        for (const Bucket& b : series.Buckets()) {
            out += " " + std::to_string(b.start % 86400) + ":" + std::to_string(b.probes);
            for (int32_t v : {b.failures[0], b.failures[1], b.failures[2], b.connectMedian, b.connect90, b.receiveMedian,
                              b.receive90})
                out += "/" + std::to_string(v);
        }
    }
    return out;
}

// Lines ten seconds apart, newest first, from 11:00 back; failing where pattern says "x" (to connect),
// "s" (to send) or "r" (to receive).
std::vector<LogEntry> EntriesOf(const std::string& pattern)
{
    std::vector<LogEntry> entries;
    const int64_t newest = SecondsOf({2026, 12, 16, 11, 0, 0});
    for (size_t i = 0; i < pattern.size(); ++i) {
        const int32_t connect = static_cast<int32_t>(i % 7), receive = static_cast<int32_t>(10 + i % 13);
        const char c = pattern[i];
        entries.push_back({newest - 10 * static_cast<int64_t>(i),
                           c == 'o' ? Ok(connect, receive)
                                    : Failed(c == 'x' ? ResultFields::kConnectFailed
                                                      : c == 's' ? ResultFields::kSendFailed : ResultFields::kReceiveFailed)});
    }
    return entries;
}

} // namespace

TEST(LogStatsInParts, GiveTheFiguresOfOnePassWhereverTheyMeet)
{
    // Stretches of failures at the newest end, across bucket edges, at the oldest end; stretches of
    // two, three and four lines, of 20 s (not listed) to 40 s, of one step or several.
    for (const std::string pattern : {"xxoooooxxxxxxxxxooooooxoooooxxxxxxxxxxxxxoooox", "oooooooooooxxxxxxxxxxxxxxxxxxx",
                                      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "ooooooxooooooxooooooxooooooxoooooo", "x", "o",
                                      "xsroxxoxxxoxxxxorrrosxsoxrrrrorsxr", "sssoooooorrrrrrrrxxxxxooosssooor"}) {
        // The chart's buckets a minute wide, and narrower beside the export's minutes.
        for (int64_t width : {60, 20, 1}) {
            const std::vector<LogEntry> entries = EntriesOf(pattern);
            LogStats whole(width, kOutageSeconds);
            for (const LogEntry& e : entries)
                whole.Add(e);
            whole.Finish();
            // Every line two parts may meet at, in the middle of a bucket too, and an empty part at either end;
            // and three parts, at every two such lines, the newest joining the middle one, then the oldest.
            for (size_t split = 0; split <= entries.size(); ++split) {
                for (size_t second = split; second <= entries.size(); ++second) {
                    LogStats newer(width, kOutageSeconds), middle(width, kOutageSeconds), older(width, kOutageSeconds);
                    for (size_t i = 0; i < entries.size(); ++i)
                        (i < split ? newer : i < second ? middle : older).Add(entries[i]);
                    newer.JoinOlder(middle);
                    newer.JoinOlder(older);
                    newer.Finish();
                    ASSERT_EQ(Figures(newer), Figures(whole))
                        << pattern << " split before lines " << split << " and " << second << ", width " << width;
                }
            }
        }
    }
}

TEST(ProbeGaps, AStepSeveralTimesTheOneBesideItAndAMinuteIsTimeWithoutProbesWhereverAPartEnds)
{
    // Stamps newest first, seconds; the gaps expected, oldest first.
    const struct {
        const char* what;
        std::vector<int64_t> stamps;
        std::vector<ProbeGap> gaps;
    } cases[] = {
        {"a second apart, six hours stopped", {21605, 21604, 21603, 21602, 3, 2, 1, 0}, {{3, 21602}}},
        {"a minute apart: a step of two minutes is no gap", {600, 540, 480, 360, 300, 240}, {}},
        {"a minute apart: five minutes is", {900, 840, 780, 480, 420, 360}, {{480, 780}}},
        {"just short of a minute", {100, 99, 98, 39, 38}, {}},
        {"a minute", {100, 99, 98, 38, 37}, {{38, 98}}},
        {"the log's newest step, told by the one after it", {700, 10, 9, 8}, {{10, 700}}},
        {"the log's oldest step", {102, 101, 100, 0}, {{0, 100}}},
        {"two gaps side by side: the longer hides the other", {1000, 999, 900, 0}, {{0, 900}}},
        {"a second apart, then an hour", {3600, 3599, 0}, {{0, 3599}}},
        {"a probe an hour, one of them a second after the next: no gap", {7201, 7200, 3600, 0}, {}},
        {"a probe an hour, twelve hours stopped", {50401, 50400, 7200, 3600, 0}, {{7200, 50400}}},
        {"a clock set back is no gap and no step", {102, 101, 4998, 4997, 4996}, {}},
        {"two probes", {500, 0}, {{0, 500}}},
        {"one probe", {5}, {}},
    };
    for (const auto& c : cases) {
        const auto text = [](const std::vector<ProbeGap>& gaps) {
            std::string t;
            for (const ProbeGap& g : gaps)
                t += "[" + std::to_string(g.from) + "," + std::to_string(g.to) + "]";
            return t;
        };
        // Whole, then in two and three parts at every place.
        for (size_t split = 0; split <= c.stamps.size(); ++split)
            for (size_t second = split; second <= c.stamps.size(); ++second) {
                ProbeGaps newer, middle, older;
                for (size_t i = 0; i < c.stamps.size(); ++i)
                    (i < split ? newer : i < second ? middle : older).Add(c.stamps[i]);
                newer.JoinOlder(middle);
                newer.JoinOlder(older);
                newer.Finish();
                EXPECT_EQ(text(newer.Gaps()), text(c.gaps)) << c.what << ", parts from " << split << " and " << second;
            }
    }
}

TEST(OutageTracker, ListsEveryStretchOfAtLeastTheThresholdWithTheStepsThatFailedWhereverAPartEnds)
{
    // Newest first, as the log: (seconds, kind). The stretch counts from its oldest failure to the success after it.
    using K = ResultFields::Kind;
    const K x = ResultFields::kConnectFailed, s = ResultFields::kSendFailed, r = ResultFields::kReceiveFailed,
            o = ResultFields::kSuccess;
    const std::vector<std::pair<int64_t, K>> lines = {
        {400, o}, {370, r}, {360, r},            // 40 s: receive only
        {300, o}, {281, x},                      // 19 s
        {250, o}, {221, s}, {210, x},            // 40 s: connect and send
        {200, o}, {171, x}, {160, r}, {150, s},  // 50 s: all three
        {100, o}, {71, x},                       // 29 s: just short
        {50, o}, {21, s}, {20, r},               // 30 s
    };
    const struct {
        int64_t from, seconds;
        int steps;
    } listed[] = {{150, 50, Outage::kConnect | Outage::kSend | Outage::kReceive},
                  {360, 40, Outage::kReceive}, // of two as long, the newer first
                  {210, 40, Outage::kConnect | Outage::kSend},
                  {20, 30, Outage::kSend | Outage::kReceive}};
    // Read whole, and cut in two at every line, within a stretch too.
    for (size_t cut = 0; cut <= lines.size(); ++cut) {
        OutageTracker newer(kOutageSeconds), older(kOutageSeconds);
        for (size_t i = 0; i < lines.size(); ++i)
            (i < cut ? newer : older).Add(lines[i].first, lines[i].second);
        newer.JoinOlder(older);
        newer.Finish();
        const std::vector<Outage>& got = newer.Listed();
        ASSERT_EQ(got.size(), std::size(listed)) << "cut before line " << cut;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].from, listed[i].from) << "cut " << cut << ", stretch " << i;
            EXPECT_EQ(got[i].Seconds(), listed[i].seconds) << "cut " << cut << ", stretch " << i;
            EXPECT_EQ(got[i].steps, listed[i].steps) << "cut " << cut << ", stretch " << i;
        }
        EXPECT_EQ(newer.Count(), 6) << "every stretch, listed or not, counted once";
    }
}

TEST(BucketList, TakesAnotherOnInOrderWhereverEitherEndsWithinItsBlocks)
{
    constexpr size_t kBlock = BucketList::kBlock;
    const size_t sizes[] = {0, 1, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock, 3 * kBlock - 7};
    const auto listOf = [](size_t count, int64_t from) {
        BucketList list;
        for (size_t i = 0; i < count; ++i) {
            Bucket b;
            b.start = from + static_cast<int64_t>(i);
            b.probes = static_cast<int32_t>(i % 7);
            list.push_back(b);
        }
        return list;
    };
    for (size_t first : sizes)
        for (size_t later : sizes) {
            BucketList list = listOf(first, 0), more = listOf(later, 1000000);
            list.TakeAll(more);
            EXPECT_TRUE(more.empty());
            ASSERT_EQ(list.size(), first + later) << first << " then " << later;
            for (size_t i = 0; i < list.size(); ++i) {
                const int64_t start = i < first ? static_cast<int64_t>(i) : 1000000 + static_cast<int64_t>(i - first);
                ASSERT_EQ(list[i].start, start) << first << " then " << later << ", at " << i;
            }
            // And it grows on after it, and is cut back, as one list.
            Bucket last;
            last.start = -1;
            list.push_back(last);
            EXPECT_EQ(list.Last().start, -1);
            list.Shorten(first);
            EXPECT_EQ(list.size(), first);
            EXPECT_EQ(std::distance(list.begin(), list.end()), static_cast<std::ptrdiff_t>(first));
        }
}

TEST(BucketSeries, EachBucketsMedianAnd90thPercentileAtEveryWidthAreThoseOfItsSortedTimes)
{
    // Three hours, two probes a second: clock hours of 7200 times and a day of 21600, which are counted, not
    // kept; minutes of times close together and minutes spread wide; a failure now and then.
    std::vector<LogEntry> entries;
    const int64_t newest = SecondsOf({2026, 12, 16, 23, 59, 59});
    uint32_t noise = 7;
    for (int64_t i = 0; i < 3 * 3600 * 2; ++i) {
        noise = noise * 1103515245 + 12345;
        const int64_t seconds = newest - i / 2;
        const int32_t spread = (seconds / 60) % 3 == 0 ? 5000 : 300;
        const int32_t connect = static_cast<int32_t>((noise >> 8) % spread), receive = static_cast<int32_t>((noise >> 4) % (2 * spread)) - 3;
        entries.push_back({seconds, (noise >> 20) % 17 == 0 ? Failed(ResultFields::kReceiveFailed, connect) : Ok(connect, receive)});
    }
    LogStats stats(1, kOutageSeconds);
    for (const LogEntry& e : entries)
        stats.Add(e);
    stats.Finish();
    ASSERT_EQ(stats.AllSeries().size(), 8u) << "the chart's seconds and its levels, minutes, hours and days";
    for (const BucketSeries& series : stats.AllSeries()) {
        std::map<int64_t, std::vector<int32_t>> connects, receives;
        for (const LogEntry& e : entries) {
            const int64_t start = BucketStart(e.seconds, series.Seconds());
            connects[start].push_back(e.result.connectMs);
            if (e.result.kind == ResultFields::kSuccess)
                receives[start].push_back(e.result.receiveMs);
        }
        ASSERT_EQ(series.Buckets().size(), connects.size()) << series.Seconds();
        // The nearest rank: the smallest time with at least that share of the times at or below it.
        const auto rank = [](std::vector<int32_t> times, int64_t tenths) {
            if (times.empty())
                return Bucket::kNone;
            std::sort(times.begin(), times.end());
            return times[(times.size() * tenths + 9) / 10 - 1];
        };
        for (const Bucket& b : series.Buckets()) {
            const std::string where = std::to_string(series.Seconds()) + " s bucket at " + StampOf(b.start);
            ASSERT_EQ(b.connectMedian, rank(connects[b.start], 5)) << where;
            ASSERT_EQ(b.connect90, rank(connects[b.start], 9)) << where;
            ASSERT_EQ(b.receiveMedian, rank(receives[b.start], 5)) << where;
            ASSERT_EQ(b.receive90, rank(receives[b.start], 9)) << where;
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
    LogStats stats(5, kOutageSeconds);
    for (const LogEntry& e : EntriesOf("ooxoooooooooooo"))
        stats.Add(e);
    stats.Finish();
    EXPECT_EQ(stats.Chart().Buckets().size(), 15u) << "a probe every 10 s: a bucket each";
    // 10:57:40 to 11:00:00: minutes of 2, 6, 6 and 1 probes, the failure at 10:59:40.
    const BucketSeries& minutes = stats.Export();
    ASSERT_EQ(minutes.Seconds(), 60);
    ASSERT_EQ(minutes.Buckets().size(), 4u);
    EXPECT_EQ(minutes.Buckets()[0].probes, 2);
    EXPECT_EQ(minutes.Buckets()[3].probes, 1);
    EXPECT_EQ(minutes.Buckets()[2].failures[ResultFields::kConnectFailed], 1);
    EXPECT_EQ(stats.Hourly().Buckets().size(), 2u) << "10 and 11 o'clock";
}

namespace {

// A log of lines a second apart up to size bytes, an outage of ten minutes around the 150,000th.
std::string SecondsOfLines(size_t size, int64_t newest)
{
    std::string text;
    for (int64_t i = 0; text.size() < size; ++i)
        text += FormatLogRecord(newest - i, i >= 150000 && i < 150600 ? Failed(ResultFields::kConnectFailed)
                                                                    : Ok(static_cast<int32_t>(i % 9), static_cast<int32_t>(20 + i % 31)));
    return text;
}

// The figures of one pass over the whole text, in one piece.
std::unique_ptr<LogStats> OnePass(const std::string& text, int64_t width)
{
    auto stats = std::make_unique<LogStats>(width, kOutageSeconds);
    struct Sink {
        LogStats& stats;
        LogRecordParser parser;
        LogEntry e{};
        void Record(std::string_view line)
        {
            if (parser.Parse(line, e))
                stats.Add(e);
        }
        void Broken() {}
    } sink{*stats, {}};
    RecordSplitter splitter;
    splitter.Feed(text.data(), text.size(), sink);
    stats->Finish();
    return stats;
}

} // namespace

TEST(LogReport, ABigLogIsReadInPartsAtOnceAndGivesTheFiguresOfOnePass)
{
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const std::string text = SecondsOfLines(size_t(24) << 20, SecondsOf({2026, 12, 16, 23, 0, 0}));
    ASSERT_TRUE(WriteWholeFile(path, text));
    const std::unique_ptr<LogStats> onePass = OnePass(text, 60);
    // As many parts as the machine has cores, and as many as a bigger machine's: no part under 8 MiB.
    const struct {
        int asked, parts;
    } cases[] = {{0, std::min(std::max(2, static_cast<int>(std::thread::hardware_concurrency())), 3)}, {2, 2}, {3, 3}, {8, 3}};
    for (const auto& c : cases) {
        LogStats read(60, kOutageSeconds);
        const ReadOutcome outcome = ReadLogFile(W(path), read, nullptr, c.asked);
        read.Finish();
        EXPECT_EQ(outcome.parts, c.parts) << "asked for " << c.asked;
        EXPECT_EQ(outcome.status, ReadOutcome::kWhole);
        EXPECT_EQ(outcome.skipped, 0);
        ASSERT_EQ(read.Outages().Longest().size(), 1u);
        EXPECT_EQ(read.Outages().Longest()[0].probes, 600);
        EXPECT_TRUE(Figures(read) == Figures(*onePass)) << "the " << outcome.parts << " parts' figures differ from one pass";
    }
}

TEST(LogReport, SeveralLogsReadAtOnceGiveEachTheFiguresOfOnePassAndTellTheirProgressInTurn)
{
    TempDir dir;
    // Logs of three parts, two and one, and one that is not there, read on as many cores as parts at most.
    const size_t sizes[] = {size_t(25) << 20, 0, size_t(17) << 20, size_t(1) << 20};
    std::vector<std::string> texts;
    std::vector<std::unique_ptr<LogStats>> read;
    std::vector<LogToRead> logs;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const std::string path = dir.File("l" + std::to_string(i) + ".log");
        texts.push_back(SecondsOfLines(sizes[i], SecondsOf({2026, 12, 16, 23, 0, 0}) - static_cast<int64_t>(i) * 7));
        if (sizes[i] > 0) {
            ASSERT_TRUE(WriteWholeFile(path, texts.back()));
        }
        read.push_back(std::make_unique<LogStats>(60, kOutageSeconds));
        logs.push_back({W(path), read.back().get()});
    }
    struct Told {
        size_t log;
        int64_t read, total;
    };
    std::vector<Told> told;
    const std::vector<ReadOutcome> outcomes =
        ReadLogFiles(logs, [&](size_t log, int64_t bytes, int64_t total) { told.push_back({log, bytes, total}); }, 3);
    ASSERT_EQ(outcomes.size(), std::size(sizes));
    EXPECT_EQ(outcomes[1].status, ReadOutcome::kNotOpened);
    EXPECT_EQ(outcomes[1].error, static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
    const int parts[] = {3, 0, 2, 1};
    for (size_t i : {0, 2, 3}) {
        read[i]->Finish();
        EXPECT_EQ(outcomes[i].status, ReadOutcome::kWhole) << i;
        EXPECT_EQ(outcomes[i].parts, parts[i]) << i;
        EXPECT_TRUE(Figures(*read[i]) == Figures(*OnePass(texts[i], 60))) << "log " << i << " differs from its one pass";
    }
    // One log after another, each from fewer bytes to all of them, the missing one not at all.
    ASSERT_FALSE(told.empty());
    for (size_t k = 0; k < told.size(); ++k) {
        EXPECT_NE(told[k].log, 1u);
        EXPECT_EQ(told[k].total, static_cast<int64_t>(texts[told[k].log].size()));
        if (k + 1 < told.size() && told[k + 1].log == told[k].log) {
            EXPECT_LE(told[k].read, told[k + 1].read) << k;
        }
        if (k + 1 == told.size() || told[k + 1].log != told[k].log) {
            EXPECT_EQ(told[k].read, told[k].total) << "log " << told[k].log << " ends on its whole";
        }
        if (k + 1 < told.size()) {
            EXPECT_LE(told[k].log, told[k + 1].log) << "a log told again after the next";
        }
    }
    EXPECT_EQ(told.back().log, 3u);
}

TEST(LogReport, TheExportWritesEachMinuteAsASpreadsheetReadsIt)
{
    // Across a midnight, where a clock that fell back to 1970 would stand.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    ASSERT_TRUE(WriteWholeFile(path, LogLine({1970, 1, 1, 0, 0, 30}, Failed(ResultFields::kConnectFailed)) +
                                         LogLine({1969, 12, 31, 23, 59, 50}, Ok(4, 40))));
    const ReportOutcome report = ReportOf({path});
    ASSERT_TRUE(report.written);
    const std::string csv = ReadWholeFile(A(report.csvPath));
    const std::string name = "\"" + Utf8Of(report.lines[0].name) + "\",";
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), name + "1969-12-31 23:59:00,60,1,0,0,0,4,4,40,40\r\n" + name +
                                                    "1970-01-01 00:00:00,60,1,1,0,0,,,,\r\n");
}

TEST(LogReport, TwoLogsOfDifferentBucketWidthsShareOnePageEachAtItsOwn)
{
    // Ten minutes at a probe a second (buckets of a second) beside a day at a probe a minute (of a minute).
    TempDir dir;
    CreateDirectoryA(dir.File("fine").c_str(), nullptr);
    CreateDirectoryA(dir.File("coarse").c_str(), nullptr);
    const int64_t newest = SecondsOf({2026, 12, 16, 12, 0, 0});
    std::string fine, coarse;
    for (int64_t i = 0; i < 600; ++i)
        fine += FormatLogRecord(newest - i, Ok(1, 10));
    for (int64_t i = 0; i < 1440; ++i)
        coarse += FormatLogRecord(newest - 60 * i, Ok(2, 20));
    ASSERT_TRUE(WriteWholeFile(dir.File("fine\\ping日志.log"), fine));
    ASSERT_TRUE(WriteWholeFile(dir.File("coarse\\ping日志.log"), coarse));
    const ReportOutcome report = ReportOf({dir.File("fine\\ping日志.log"), dir.File("coarse\\ping日志.log")});
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.lines[0].stats->Chart().Seconds(), 1);
    EXPECT_EQ(report.lines[1].stats->Chart().Seconds(), 60);
    // Each line's levels for the page: its own finest, then coarser ones up to an hour.
    const auto widths = [](const LineReport& line) {
        std::vector<int64_t> out;
        for (const BucketSeries* level : line.stats->ChartLevels())
            out.push_back(level->Seconds());
        return out;
    };
    EXPECT_EQ(widths(report.lines[0]), (std::vector<int64_t>{1, 5, 15, 60, 300, 900, 3600}));
    EXPECT_EQ(widths(report.lines[1]), (std::vector<int64_t>{60, 300, 900, 3600}));
    const std::string page = ReadWholeFile(A(report.pagePath));
    const std::string first = std::to_string(newest - 599), coarseFirst = std::to_string(newest - 60 * 1439);
    EXPECT_NE(page.find("\"name\":\"fine\",\"colour\":\"#b78cff\",\"levels\":[\n{\"width\":1,\"first\":" + first + ",\n\"t\":[0,1,2,"),
              std::string::npos);
    EXPECT_NE(page.find("\"name\":\"coarse\",\"colour\":\"#9eb600\",\"levels\":[\n{\"width\":60,\"first\":" + coarseFirst + ",\n\"t\":[0,1,2,"),
              std::string::npos);
    // The ten minutes are the fine line's own span, said in its row; the coarse line's is the period's.
    const size_t fineRow = page.find(u8"<tr data-line=\"fine\""), coarseRow = page.find(u8"<tr data-line=\"coarse\"");
    ASSERT_NE(fineRow, std::string::npos);
    ASSERT_NE(coarseRow, std::string::npos);
    EXPECT_NE(page.find(u8"<th>时段</th>"), std::string::npos);
    EXPECT_NE(page.substr(fineRow, page.find("</tr>", fineRow) - fineRow).find(u8"2026年12月16日11时50分1秒</span> &ndash; "), std::string::npos);
    const std::string coarseCells = page.substr(coarseRow, page.find("</tr>", coarseRow) - coarseRow);
    EXPECT_NE(coarseCells.find(u8"<td class=\"wrap\"><span class=\"stamp\">2026年12月15日12时1分"), std::string::npos)
        << "the column read down: each line's span, the period's too";
    // The export keeps minutes for both.
    const std::string csv = ReadWholeFile(A(report.csvPath));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 11 + 1440) << "a header, 11:50 to 12:00, and a day";
}

TEST(LogReport, OnlyTheNewHeadIsReadAndJoinedInFrontOfTheFiguresHeldGivesTheFiguresOfOnePass)
{
    // Lines a second apart with an outage under way at the head while the updates come, and
    // updates of no line, of one, of a part of a minute and of many minutes; then the log replaced.
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const int64_t newest = SecondsOf({2026, 12, 16, 23, 0, 0});
    std::string text = SecondsOfLines(size_t(1) << 20, newest);
    ASSERT_TRUE(WriteWholeFile(path, text));
    auto held = std::make_unique<LogStats>(60, kOutageSeconds);
    const ReadOutcome whole = ReadLogFile(W(path), *held);
    ASSERT_EQ(whole.status, ReadOutcome::kWhole);
    LogPlace place{whole.taken, whole.head, {}, 0};
    int64_t at = newest;
    const struct {
        int lines;
        bool failing;
    } updates[] = {{0, false}, {1, false}, {17, true}, {45, true}, {300, false}, {0, false}, {2, true}};
    for (const auto& u : updates) {
        std::string front;
        for (int i = 0; i < u.lines; ++i)
            front = FormatLogRecord(++at, u.failing ? Failed(ResultFields::kReceiveFailed) : Ok(2, 30 + i % 7)) + front;
        text = front + text;
        ASSERT_TRUE(WriteWholeFile(path, text));
        auto fresh = std::make_unique<LogStats>(60, kOutageSeconds);
        const HeadOutcome head = ReadLogHead(W(path), place, *fresh);
        ASSERT_EQ(head.status, HeadOutcome::kGained) << u.lines << " lines";
        EXPECT_EQ(head.skipped, 0);
        fresh->JoinOlder(*held);
        held = std::move(fresh);
        std::unique_ptr<LogStats> shown = held->Copy();
        shown->Finish();
        EXPECT_TRUE(Figures(*shown) == Figures(*OnePass(text, 60))) << "after " << u.lines << " new lines";
    }
    // The same size of other lines: the old head is not there.
    ASSERT_TRUE(WriteWholeFile(path, SecondsOfLines(text.size(), newest - 86400)));
    LogStats lost(60, kOutageSeconds);
    EXPECT_EQ(ReadLogHead(W(path), place, lost).status, HeadOutcome::kLost);
    ASSERT_TRUE(WriteWholeFile(path, text.substr(0, 1000)));
    EXPECT_EQ(ReadLogHead(W(path), place, lost).status, HeadOutcome::kLost) << "cut";
    EXPECT_EQ(lost.Counts().Probes(), 0);
}

TEST(LineColours, ALineKeepsItsColourOnEveryPageWhereNoLineWithAStrongerClaimWantsIt)
{
    // Eight lines, then pages of some of them in other orders: a line has its name's own colour
    // wherever it has it on the page of all eight, and alone; no two lines of a page share one.
    const std::vector<std::string> eight = {u8"线路一", u8"线路二", u8"线路三", u8"线路四",
                                            u8"线路五", u8"线路六", u8"线路七", u8"线路八"};
    std::map<std::string, std::string> own, onEight;
    const std::vector<const char*> all = LineColours(eight);
    for (size_t i = 0; i < eight.size(); ++i) {
        own[eight[i]] = LineColours({eight[i]})[0];
        onEight[eight[i]] = all[i];
    }
    const std::vector<std::vector<std::string>> pages = {
        eight,
        {eight.rbegin(), eight.rend()},
        {u8"线路八", u8"线路二", u8"线路六", u8"线路四"},
        {u8"线路三", u8"线路七"},
        {u8"线路一", u8"线路二", u8"线路三", u8"线路四", u8"线路五", u8"线路六", u8"线路七", u8"线路八", u8"线路九"},
    };
    size_t kept = 0;
    for (const auto& page : pages) {
        const std::vector<const char*> colours = LineColours(page);
        ASSERT_EQ(colours.size(), page.size());
        std::map<std::string, std::string> users;
        for (size_t i = 0; i < page.size(); ++i) {
            if (page.size() <= 8) {
                EXPECT_TRUE(users.emplace(colours[i], page[i]).second)
                    << page[i] << " and " << users[colours[i]] << " share " << colours[i] << " on a page of " << page.size();
            }
            if (onEight.count(page[i]) && onEight[page[i]] == own[page[i]]) {
                EXPECT_EQ(colours[i], own[page[i]]) << page[i] << " on a page of " << page.size();
                ++kept;
            }
        }
    }
    EXPECT_GE(kept, pages.size() * 2) << "too few of the names have their own colour on the page of eight to tell";
}

TEST(LogReport, ALinesOwnSpanIsShownOnlyWhereItDiffersFromThePeriodByMoreThanAProbeOrTwo)
{
    // Two logs at a probe a second; the second ends some seconds before the first.
    const int64_t newest = SecondsOf({2026, 12, 16, 12, 0, 0});
    const struct {
        int64_t earlier;
        bool column;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {420, true}};
    for (const auto& c : cases) {
        TempDir dir;
        std::vector<std::string> logs;
        for (const char* name : {"a", "b"}) {
            CreateDirectoryA(dir.File(name).c_str(), nullptr);
            std::string text;
            const int64_t last = newest - (name[0] == 'b' ? c.earlier : 0);
            for (int64_t i = 0; i < 3600; ++i)
                text += FormatLogRecord(last - i, Ok(1, 10));
            logs.push_back(dir.File(std::string(name) + "\\ping日志.log"));
            ASSERT_TRUE(WriteWholeFile(logs.back(), text));
        }
        const ReportOutcome report = ReportOf(logs);
        ASSERT_TRUE(report.written);
        const std::string page = ReadWholeFile(A(report.pagePath));
        EXPECT_EQ(page.find(u8"<th>时段</th>") != std::string::npos, c.column) << c.earlier << " s earlier";
    }
}

TEST(LivePage, TheStampBesideTheSidecarChangesWithWhatThePageWouldTakeAndOnlyThen)
{
    // A page's sidecar, the same page's again, and one whose data differs by one figure, or whose
    // words to say differ: the stamp the open page compares is the sidecar's own, and the stamp file
    // beside it names the same one.
    const std::string page = std::string("<!DOCTYPE html>\n<html data-newest=\"2026-12-16T12:00:00\"><head><title>t</title>") +
                             "</head><body>\n<p id=\"headline\">h</p><script type=\"application/json\" id=\"report-data\">" +
                             "{\"lines\":[1,2,3]}</script>\n</body></html>\n";
    std::string other = page;
    other.replace(other.find("[1,2,3]"), 7, "[1,2,4]");
    LivePage live{L"C:\\a\\p.html.live.js", "p.html.live.js", 2, {}, {}, {}};
    LivePage saying = live;
    saying.said = u8"线路B 7分钟 没有新的探测。";
    const auto stampOf = [](const Sidecars& made) {
        const std::string open = "window.QuorvexLiveStamp(\"";
        EXPECT_EQ(made.stampScript.compare(0, open.size(), open), 0) << made.stampScript;
        const std::string stamp = made.stampScript.substr(open.size(), made.stampScript.find('"', open.size()) - open.size());
        EXPECT_EQ(stamp.size(), 16u);
        EXPECT_EQ(stamp, made.stamp);
        EXPECT_NE(made.whole.find(",\"stamp\":\"" + stamp + "\"});"), std::string::npos) << "the sidecar carries its stamp";
        return stamp;
    };
    EXPECT_EQ(stampOf(SidecarsOf(page, live)), stampOf(SidecarsOf(page, live)));
    EXPECT_NE(stampOf(SidecarsOf(page, live)), stampOf(SidecarsOf(other, live)));
    EXPECT_NE(stampOf(SidecarsOf(page, live)), stampOf(SidecarsOf(page, saying)));
    EXPECT_EQ(StampBeside(live.sidecarPath), L"C:\\a\\p.html.live.stamp.js");
    EXPECT_EQ(ChangeBeside(live.sidecarPath), L"C:\\a\\p.html.live.delta.js");
    const std::string loaded = WithLoader(page, live);
    EXPECT_NE(loaded.find("window.QuorvexLiveStampSource=\"p.html.live.stamp.js\""), std::string::npos);
    EXPECT_NE(loaded.find("window.QuorvexLiveChangeSource=\"p.html.live.delta.js\""), std::string::npos);
}

TEST(LivePage, AChangeCarriesEachLevelFromItsFirstBucketThatChangedAndTheSectionsOrRowsThatChanged)
{
    // Two lines' data before and now, as the page writes it; the lines swap places, one level grows by
    // a bucket and its last changes, one is cut at its start (a new first), and the clock hours stay.
    const auto dataOf = [](const std::string& a, const std::string& b) {
        return "{\"lines\":[\n{\"name\":\"A\",\"colour\":\"#111\",\"levels\":[\n" + a +
               "],\n\"hourly\":{\"width\":3600,\"first\":0,\n\"t\":[0],\n\"n\":[5]},\n\"outages\":[]},\n"
               "{\"name\":\"B\",\"colour\":\"#222\",\"levels\":[\n" + b +
               "],\n\"hourly\":{\"width\":3600,\"first\":0,\n\"t\":[0],\n\"n\":[7]},\n\"outages\":[[1,2,3,4,0]]}],\n"
               "\"together\":[],\n\"rules\":{\"outageSeconds\":30,\"lossPercent\":1},\"newest\":99}";
    };
    const std::string before = dataOf("{\"width\":10,\"first\":0,\n\"t\":[0,1,2],\n\"n\":[4,4,1]}",
                                      "{\"width\":10,\"first\":20,\n\"t\":[0,1],\n\"n\":[3,12]}");
    std::string now = dataOf("{\"width\":10,\"first\":0,\n\"t\":[0,1,2,3],\n\"n\":[4,4,4,2]}",
                             "{\"width\":10,\"first\":30,\n\"t\":[0],\n\"n\":[12]}");
    const size_t b = now.find("\n{\"name\":\"B\""), end = now.find("],\n\"together\"");
    now = "{\"lines\":[" + now.substr(b, end - b) + "," + now.substr(10, b - 11) + now.substr(end);
    const std::string change = DataChange(before, now);
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"the grown level from its changed bucket on", "{\"from\":2,\"width\":10,\"first\":0,\"t\":[2,3],\"n\":[4,2]}"},
        {"the level cut at its start whole", "{\"from\":0,\"width\":10,\"first\":30,\"t\":[0],\"n\":[12]}"},
        {"the clock hours that stayed, with no bucket", "\"hourly\":{\"from\":1,\"width\":3600,\"first\":0,\"t\":[],\"n\":[]}"},
        {"the rest as it stands", "\"outages\":[[1,2,3,4,0]]}"},
        {"the lines in their new order", "[\n{\"name\":\"B\""},
        {"the period's own figures", "\"newest\":99}"},
    };
    for (const auto& c : cases)
        EXPECT_NE(change.find(c.text), std::string::npos) << c.what << ": " << change;
    EXPECT_EQ(DataChange("{\"lines\":[", now), "") << "a base not of the page's form is not built on";

    const auto sectionsOf = [](const std::string& order, const std::string& tail) {
        return "<h1>t</h1>\n<p id=\"headline\">h</p>\n<table id=\"order\">\n<tr><th>n</th></tr>\n" + order +
               "</table>\n<section id=\"findings\">\n<h2>f</h2>\n</section>\n<div id=\"charts\"></div>\n"
               "<section id=\"when\">\n<h2>w</h2>\n</section>\n" + tail;
    };
    const std::string was = sectionsOf("<tr>1</tr>\n<tr>2</tr>\n", "<h2>a</h2>\n<p>1</p>\n<h2>b</h2>\n<p>2</p>\n");
    EXPECT_EQ(SectionsChange(was, sectionsOf("<tr>1</tr>\n<tr>3</tr>\n", "<h2>a</h2>\n<p>1</p>\n<h2>b</h2>\n<p>3</p>\n")),
              "\"parts\":[null,{\"table\":\"order\",\"rows\":[[2," + JsonString("<tr>3</tr>\n") + "]]},null,null," +
                  JsonString("<h2>b</h2>\n<p>3</p>\n") + "]")
        << "of the order only its row that changed, of the last heading's part all";
    EXPECT_NE(SectionsChange(was, sectionsOf("<tr>1</tr>\n", "<h2>a</h2>\n<p>1</p>\n<h2>b</h2>\n<p>2</p>\n"))
                  .find("\"parts\":[null," + JsonString("<table id=\"order\">\n<tr><th>n</th></tr>\n<tr>1</tr>\n</table>\n")),
              std::string::npos)
        << "a table that lost a row whole";
    EXPECT_NE(SectionsChange(sectionsOf("<tr>1</tr><tr>2</tr>\n", ""), sectionsOf("<tr>1</tr><tr>3</tr>\n", ""))
                  .find("\"parts\":[null," + JsonString("<table id=\"order\">\n<tr><th>n</th></tr>\n<tr>1</tr><tr>3</tr>\n</table>\n")),
              std::string::npos)
        << "a line of two rows changed: the table whole";
    const std::string more = sectionsOf("<tr>1</tr>\n<tr>2</tr>\n", "<h2>o</h2>\n<h2>a</h2>\n<p>1</p>\n<h2>b</h2>\n<p>2</p>\n");
    EXPECT_EQ(SectionsChange(was, more), "\"html\":" + JsonString(more)) << "a part come new: the sections whole";
}

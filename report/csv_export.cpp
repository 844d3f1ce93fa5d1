// One row a minute (or the chart's wider bucket) and line, oldest first; times as a spreadsheet reads them
// (2026-12-16 10:05:00), a time of no probes as an empty cell.
#include "report/csv_export.h"

#include <charconv>

#include "report/make_report.h"
#include "report/page_text.h"

namespace {

std::string Field(const std::string& utf8)
{
    std::string quoted = "\"";
    for (char c : utf8)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Written by hand, not by printf: a log of months has hundreds of thousands of rows.
void Number(std::string& out, int64_t value)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof(digits), value).ptr);
}

void Ms(std::string& out, int32_t ms)
{
    out += ',';
    if (ms != Bucket::kNone)
        Number(out, ms);
}

void TwoDigits(std::string& out, int value, char before)
{
    out += before;
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

void SpreadsheetTime(std::string& out, int64_t seconds)
{
    const LocalDateTime t = DateTimeOfSeconds(seconds);
    Number(out, t.year);
    TwoDigits(out, t.month, '-');
    TwoDigits(out, t.day, '-');
    TwoDigits(out, t.hour, ' ');
    TwoDigits(out, t.minute, ':');
    TwoDigits(out, t.second, ':');
}

} // namespace

std::string CsvExport(const std::vector<LineReport>& lines)
{
    std::string csv = u8"\uFEFF线路,时间,时段长(秒),探测,连接失败,发送数据失败,接收数据失败,"
                      u8"连接延时中位数(ms),连接延时90%(ms),接收数据延时中位数(ms),接收数据延时90%(ms)\r\n";
    for (const LineReport& line : lines) {
        const std::string name = Field(Utf8Of(line.name)) + ",";
        const BucketSeries& buckets = line.stats->ExportBuckets();
        for (const Bucket& b : buckets.Buckets()) {
            csv += name;
            SpreadsheetTime(csv, b.start);
            for (int64_t count : {buckets.Seconds(), int64_t(b.probes), int64_t(b.failures[0]),
                                  int64_t(b.failures[1]), int64_t(b.failures[2])}) {
                csv += ',';
                Number(csv, count);
            }
            for (int32_t ms : {b.connectMedian, b.connect90, b.receiveMedian, b.receive90})
                Ms(csv, ms);
            csv += "\r\n";
        }
    }
    return csv;
}

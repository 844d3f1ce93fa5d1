// One row a bucket and line, oldest first; times as a spreadsheet reads them
// (2026-12-16 10:05:00), a time of no probes as an empty cell.
#include "report/csv_export.h"

#include <cstdio>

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

std::string Ms(int32_t ms)
{
    return ms == Bucket::kNone ? std::string() : std::to_string(ms);
}

std::string SpreadsheetTime(int64_t seconds)
{
    const LocalDateTime t = DateTimeOfSeconds(seconds);
    char text[32];
    snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

} // namespace

std::string CsvExport(const std::vector<LineReport>& lines)
{
    std::string csv = u8"\uFEFF线路,时间,秒数,探测,连接失败,发送数据失败,接收数据失败,"
                      u8"连接延时中位数(ms),连接延时90%(ms),接收数据延时中位数(ms),接收数据延时90%(ms)\r\n";
    for (const LineReport& line : lines) {
        const std::string name = Field(Utf8Of(line.name));
        const std::string width = std::to_string(line.stats->BucketSeconds());
        for (const Bucket& b : line.stats->Buckets())
            csv += name + "," + SpreadsheetTime(b.start) + "," + width + "," + std::to_string(b.probes) + "," +
                   std::to_string(b.failures[0]) + "," + std::to_string(b.failures[1]) + "," +
                   std::to_string(b.failures[2]) + "," + Ms(b.connectMedian) + "," + Ms(b.connect90) + "," +
                   Ms(b.receiveMedian) + "," + Ms(b.receive90) + "\r\n";
    }
    return csv;
}

// One row a minute (or the chart's wider bucket) and line, oldest first; times as a spreadsheet reads them
// (2026-12-16 10:05:00), a time of no probes as an empty cell.
#include "report/export/csv_export.h"

#include <charconv>

#include "report/read/log_clock.h"

namespace {

std::string Field(const std::string& utf8)
{
    std::string quoted = "\"";
    for (char c : utf8)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Written by hand, not by printf, and in 32 bits where the figure fits (a
// 64-bit division is a call on the 32-bit build): a log of months has
// hundreds of thousands of rows.
void Number(std::string& out, int32_t value)
{
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof(digits), value).ptr);
}

void Ms(std::string& out, int32_t ms)
{
    out += ',';
    if (ms != Bucket::kNone)
        Number(out, ms);
}

void TwoDigits(char*& at, int value, char before)
{
    *at++ = before;
    *at++ = static_cast<char>('0' + value / 10);
    *at++ = static_cast<char>('0' + value % 10);
}

// "2026-12-16 10:05:00": the date is worked out once a day, the time of day in 32 bits.
class SpreadsheetTime {
public:
    void Append(std::string& out, int64_t seconds)
    {
        if (!known_ || seconds < dayStart_ || seconds - dayStart_ >= kDaySeconds) {
            known_ = true;
            const LocalDateTime t = DateTimeOfSeconds(seconds);
            dayStart_ = seconds - (t.hour * kHourSeconds + t.minute * kMinuteSeconds + t.second);
            char text[24], *at = text;
            at = std::to_chars(at, text + sizeof(text) - 8, t.year).ptr;
            TwoDigits(at, t.month, '-');
            TwoDigits(at, t.day, '-');
            date_.assign(text, at);
        }
        const int32_t ofDay = static_cast<int32_t>(seconds - dayStart_);
        char text[16], *at = text;
        TwoDigits(at, ofDay / static_cast<int32_t>(kHourSeconds), ' ');
        TwoDigits(at, ofDay / 60 % 60, ':');
        TwoDigits(at, ofDay % 60, ':');
        out += date_;
        out.append(text, at);
    }

private:
    bool known_ = false;
    int64_t dayStart_ = 0;
    std::string date_;
};

} // namespace

std::string CsvExport(const std::vector<LineFigures>& lines)
{
    std::string csv = u8"\uFEFF线路,时间,时段长(秒),探测,连接失败,发送数据失败,接收数据失败,"
                      u8"连接延时中位数(ms),连接延时90%(ms),接收数据延时中位数(ms),接收数据延时90%(ms)\r\n";
    for (const LineFigures& line : lines) {
        const std::string name = Field(line.name) + ",";
        const BucketSeries& buckets = line.stats->Export();
        SpreadsheetTime time;
        csv.reserve(csv.size() + buckets.Buckets().size() * (name.size() + 48));
        for (const Bucket& b : buckets.Buckets()) {
            csv += name;
            time.Append(csv, b.start);
            for (int32_t count : {static_cast<int32_t>(buckets.Seconds()), b.probes, b.failures[0], b.failures[1],
                                  b.failures[2]}) {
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

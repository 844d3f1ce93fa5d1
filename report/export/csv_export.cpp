// One row a minute (or the chart's wider bucket) and line, oldest first; times as a spreadsheet reads them
// (2026-12-16 10:05:00), a time of no probes as an empty cell.
#include "report/export/csv_export.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "report/read/log_clock.h"

namespace {

std::string Field(const std::string& utf8)
{
    std::string quoted = "\"";
    for (char c : utf8)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void TwoDigits(char*& at, int value, char before)
{
    *at++ = before;
    *at++ = static_cast<char>('0' + value / 10);
    *at++ = static_cast<char>('0' + value % 10);
}

// The longest a figure of 32 bits is with its comma, and the longest a row's
// time is: each row is written straight into room made for it.
constexpr size_t kFigureRoom = 12, kTimeRoom = 24;
constexpr size_t kRowFigures = 9; // the width, the probes, three failure counts and four times

// "2026-12-16 10:05:00": the date is worked out once a day, the time of day in 32 bits.
class SpreadsheetTime {
public:
    char* Write(char* at, int64_t seconds)
    {
        if (!known_ || seconds < dayStart_ || seconds - dayStart_ >= kDaySeconds) {
            known_ = true;
            const LocalDateTime t = DateTimeOfSeconds(seconds);
            dayStart_ = seconds - (t.hour * kHourSeconds + t.minute * kMinuteSeconds + t.second);
            char* end = std::to_chars(date_, date_ + kTimeRoom - 16, t.year).ptr;
            TwoDigits(end, t.month, '-');
            TwoDigits(end, t.day, '-');
            dateLength_ = static_cast<size_t>(end - date_);
        }
        std::memcpy(at, date_, dateLength_);
        at += dateLength_;
        // Written in 32 bits, where a 64-bit division is a call on the 32-bit build.
        const int32_t ofDay = static_cast<int32_t>(seconds - dayStart_);
        TwoDigits(at, ofDay / static_cast<int32_t>(kHourSeconds), ' ');
        TwoDigits(at, ofDay / 60 % 60, ':');
        TwoDigits(at, ofDay % 60, ':');
        return at;
    }

private:
    bool known_ = false;
    int64_t dayStart_ = 0;
    char date_[kTimeRoom] = {};
    size_t dateLength_ = 0;
};

char* Figure(char* at, int32_t value)
{
    *at++ = ',';
    return value == Bucket::kNone ? at : std::to_chars(at, at + kFigureRoom - 1, value).ptr;
}

// The most a row with this name takes.
size_t RowRoom(const std::string& name)
{
    return name.size() + kTimeRoom + kRowFigures * kFigureRoom + 2;
}
// What a block of rows is given room for at most, well within the buffer of a file being written.
constexpr size_t kBlockRoom = 64 * 1024;

// The rows of one line, a block of them at a time into room for their longest, kept up to what they took.
void AppendRows(TextWriter& out, const std::string& name, const BucketSeries& series)
{
    const size_t most = RowRoom(name), rows = std::max<size_t>(1, kBlockRoom / most);
    const BucketList& buckets = series.Buckets();
    SpreadsheetTime time;
    for (size_t from = 0; from < buckets.size(); from += rows) {
        const size_t to = std::min(buckets.size(), from + rows);
        char* at = out.Room((to - from) * most);
        for (size_t i = from; i < to; ++i) {
            const Bucket& b = buckets[i];
            std::memcpy(at, name.data(), name.size());
            at = time.Write(at + name.size(), b.start);
            for (int32_t figure : {static_cast<int32_t>(series.Seconds()), b.probes, b.failures[0], b.failures[1],
                                   b.failures[2], b.connectMedian, b.connect90, b.receiveMedian, b.receive90})
                at = Figure(at, figure);
            *at++ = '\r';
            *at++ = '\n';
        }
        out.Commit(at);
    }
}

} // namespace

void CsvExport(const std::vector<LineFigures>& lines, TextWriter& out)
{
    out.Append(u8"\uFEFF线路,时间,时段长(秒),探测,连接失败,发送数据失败,接收数据失败,"
               u8"连接延时中位数(ms),连接延时90%(ms),接收数据延时中位数(ms),接收数据延时90%(ms)\r\n");
    for (const LineFigures& line : lines)
        AppendRows(out, Field(line.name) + ",", line.stats->Export());
}

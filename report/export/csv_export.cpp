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

// The most a row with this name takes, and what one mostly takes beside its name.
size_t RowRoom(const std::string& name)
{
    return name.size() + kTimeRoom + kRowFigures * kFigureRoom + 2;
}
constexpr size_t kTypicalRow = 56;
constexpr size_t kBlockRows = 4096;

// The rows of one line, a block of them at a time into room for their longest, cut back to what they took.
void AppendRows(std::string& csv, const std::string& name, const BucketSeries& series)
{
    const size_t most = RowRoom(name);
    const std::vector<Bucket>& buckets = series.Buckets();
    SpreadsheetTime time;
    for (size_t from = 0; from < buckets.size(); from += kBlockRows) {
        const size_t to = std::min(buckets.size(), from + kBlockRows);
        size_t used = csv.size();
        csv.resize(used + (to - from) * most);
        char* at = &csv[used];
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
        used = static_cast<size_t>(at - csv.data());
        csv.resize(used);
    }
}

} // namespace

std::string CsvExport(const std::vector<LineFigures>& lines)
{
    std::string csv = u8"\uFEFF线路,时间,时段长(秒),探测,连接失败,发送数据失败,接收数据失败,"
                      u8"连接延时中位数(ms),连接延时90%(ms),接收数据延时中位数(ms),接收数据延时90%(ms)\r\n";
    // Room for every row as long as a row mostly is, and for a block of the longest, made once.
    std::vector<std::string> names;
    size_t room = csv.size(), longest = 0;
    for (const LineFigures& line : lines) {
        names.push_back(Field(line.name) + ",");
        longest = std::max(longest, RowRoom(names.back()));
        room += line.stats->Export().Buckets().size() * (names.back().size() + kTypicalRow);
    }
    csv.reserve(room + kBlockRows * longest);
    for (size_t i = 0; i < lines.size(); ++i)
        AppendRows(csv, names[i], lines[i].stats->Export());
    return csv;
}

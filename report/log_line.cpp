// The stamp's and the result line's forms are read back by the code that
// writes them (logfile/ and probe/), so the report cannot drift from them.
#include "report/log_line.h"

#include <cstring>

#include "common/program_texts.h"

namespace {

constexpr char kGap[] = "   ";

bool StartsWith(std::string_view line, const char* kept, size_t length)
{
    return line.size() >= length && SameBytes(line.data(), kept, length);
}

} // namespace

bool LogLineParser::Parse(std::string_view line, LogEntry& entry)
{
    // A line that starts with the last stamp's bytes up to its 分 has that
    // date, hour and minute: only a second may follow.
    if (minuteLength_ != 0 && StartsWith(line, minute_, minuteLength_)) {
        entry.when = minuteOf_;
        size_t at = minuteLength_;
        if (!ParseSecondPart(line, at, entry.when))
            return false;
        TextCursor rest(line, at);
        if (!TakeWord(rest, kGap) || !ParseResultLine(rest.Rest(), entry.result))
            return false;
        entry.seconds = minuteStart_ + entry.when.second;
        return true;
    }
    size_t at = dateLength_;
    // The cached date ends in its 日, so a line that starts with its bytes has that very date.
    if (dateLength_ == 0 || !StartsWith(line, date_, dateLength_)) {
        at = ParseDate(line, dateOf_);
        // A date too long to keep (leading zeros) is read, and read again next time.
        dateLength_ = at <= kLongestDate ? at : 0;
        if (at == 0)
            return false;
        std::memcpy(date_, line.data(), dateLength_);
        dayStart_ = SecondsOf(dateOf_);
    }
    entry.when = dateOf_;
    return ParseRest(line, at, entry);
}

bool LogLineParser::ParseRest(std::string_view line, size_t at, LogEntry& entry)
{
    if (!ParseTimeOfDay(line, at, entry.when))
        return false;
    TextCursor rest(line, at);
    if (!TakeWord(rest, kGap) || !ParseResultLine(rest.Rest(), entry.result))
        return false;
    entry.seconds = dayStart_ + entry.when.hour * 3600 + entry.when.minute * 60 + entry.when.second;
    KeepMinute(line, at, entry);
    return true;
}

void LogLineParser::KeepMinute(std::string_view line, size_t stampEnd, const LogEntry& entry)
{
    constexpr std::string_view kMinute = texts::kMinute, kSecond = texts::kSecond;
    size_t end = stampEnd;
    // Back over "N秒" to the 分 before it; a stamp that ends in 时 or 日 has no minute to keep.
    if (line.substr(0, end).size() >= kSecond.size() && line.substr(end - kSecond.size(), kSecond.size()) == kSecond) {
        end -= kSecond.size();
        while (end > 0 && line[end - 1] >= '0' && line[end - 1] <= '9')
            --end;
        if (end > 0 && line[end - 1] == '-')
            --end;
    }
    minuteLength_ = 0;
    if (end < kMinute.size() || end > kLongestMinute || line.substr(end - kMinute.size(), kMinute.size()) != kMinute)
        return;
    std::memcpy(minute_, line.data(), end);
    minuteLength_ = end;
    minuteOf_ = entry.when;
    minuteOf_.second = 0;
    minuteStart_ = entry.seconds - entry.when.second;
}

bool ParseLogLine(std::string_view line, LogEntry& entry)
{
    return LogLineParser().Parse(line, entry);
}

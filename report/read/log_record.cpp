// The stamp's and the result line's forms are read back by the code that
// writes them (logfile/ and probe/), so the report cannot drift from them.
#include "report/read/log_record.h"

#include <cstring>

#include "common/program_texts.h"
#include "report/read/log_clock.h"

namespace {

// One or two digits by hand and the 秒 after them, or nothing: the second
// of a stamp as the program writes it. False for anything else, which the
// full reading of the stamp then decides.
inline bool TakeSecond(TextCursor& text, int& second)
{
    second = 0;
    const char* p = text.at;
    for (int k = 0; k < 2 && p < text.end && static_cast<unsigned char>(*p - '0') <= 9; ++k, ++p)
        second = second * 10 + (*p - '0');
    if (p == text.at)
        return true;
    text.at = p;
    return second <= 59 && TakeWord(text, texts::kSecond);
}

bool StartsWith(std::string_view line, const char* kept, size_t length)
{
    return line.size() >= length && SameBytes(line.data(), kept, length);
}

bool ParseGapAndResult(std::string_view line, size_t at, ResultFields& result)
{
    TextCursor rest(line, at);
    return TakeWord(rest, texts::kLogGap) && ParseResultLine(rest.Rest(), result);
}

} // namespace

bool LogRecordParser::Parse(std::string_view line, LogEntry& entry)
{
    // A line that starts with the last stamp's bytes up to its 分 has that
    // date, hour and minute: only a second may follow.
    if (minuteLength_ != 0 && StartsWith(line, minute_, minuteLength_)) {
        TextCursor rest(line, minuteLength_);
        int second = 0;
        if (TakeSecond(rest, second) && TakeWord(rest, texts::kLogGap)) {
            entry.seconds = minuteStart_ + second;
            return ParseResultLine(rest.Rest(), entry.result);
        }
        LocalDateTime when{};
        size_t at = minuteLength_;
        if (!ParseSecondPart(line, at, when) || !ParseGapAndResult(line, at, entry.result))
            return false;
        entry.seconds = minuteStart_ + when.second;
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
    return ParseRest(line, at, entry);
}

bool LogRecordParser::ParseRest(std::string_view line, size_t at, LogEntry& entry)
{
    LocalDateTime when = dateOf_;
    if (!ParseTimeOfDay(line, at, when) || !ParseGapAndResult(line, at, entry.result))
        return false;
    entry.seconds = dayStart_ + when.hour * kHourSeconds + when.minute * kMinuteSeconds + when.second;
    KeepMinute(line, at, entry.seconds, when.second);
    return true;
}

void LogRecordParser::KeepMinute(std::string_view line, size_t stampEnd, int64_t seconds, int second)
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
    minuteStart_ = seconds - second;
}

bool ParseLogRecord(std::string_view line, LogEntry& entry)
{
    return LogRecordParser().Parse(line, entry);
}

Text FormatLogRecord(int64_t seconds, const ResultFields& result)
{
    return FormatDateTime(DateTimeOfSeconds(seconds)) + texts::kLogGap + FormatResultLine(result) + "\r\n";
}

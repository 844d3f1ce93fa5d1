// The stamp's and the result line's forms are read back by the code that
// writes them (logfile/ and probe/), so the report cannot drift from them.
#include "report/log_line.h"

#include <cstring>

namespace {

constexpr char kGap[] = "   ";

} // namespace

bool LogLineParser::Parse(std::string_view line, LogEntry& entry)
{
    size_t at = dateLength_;
    // The cached date ends in its 日, so a line that starts with its bytes has that very date.
    if (dateLength_ == 0 || line.size() < dateLength_ || std::memcmp(line.data(), date_, dateLength_) != 0) {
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

bool LogLineParser::ParseRest(std::string_view line, size_t at, LogEntry& entry) const
{
    if (!ParseTimeOfDay(line, at, entry.when) || line.substr(at, 3) != kGap ||
        !ParseResultLine(line.substr(at + 3), entry.result))
        return false;
    entry.seconds = dayStart_ + entry.when.hour * 3600 + entry.when.minute * 60 + entry.when.second;
    return true;
}

bool ParseLogLine(std::string_view line, LogEntry& entry)
{
    return LogLineParser().Parse(line, entry);
}

// One line of the program's log read back: a stamp, the gap and a result
// line, in code page 936, its CR LF already taken off. Knows no platform.
#pragma once

#include <cstdint>

#include "logfile/timestamp.h"
#include "probe/result_line.h"

struct LogEntry {
    int64_t seconds; // the stamp, as SecondsOf counts it
    ResultFields result;
};

// Reads lines one after another. Neighbouring lines nearly always share their
// date, and mostly their hour and minute too, so the stamp of the last line
// read is kept up to its minute, and up to its date, and its bytes compared
// instead of read again; what it gives is exactly what a fresh read gives.
class LogRecordParser {
public:
    // False when the line is not a line of the log; entry is then unspecified.
    bool Parse(std::string_view line, LogEntry& entry);

private:
    // The time of day on from at, the gap and the result line.
    bool ParseRest(std::string_view line, size_t at, LogEntry& entry);
    // The stamp's bytes up to its minute's 分, when it has one, kept for the next line.
    void KeepMinute(std::string_view line, size_t stampEnd, int64_t seconds, int second);

    static constexpr size_t kLongestDate = 40, kLongestMinute = 64;
    char date_[kLongestDate];
    size_t dateLength_ = 0;
    LocalDateTime dateOf_{};
    int64_t dayStart_ = 0;
    char minute_[kLongestMinute];
    size_t minuteLength_ = 0;
    int64_t minuteStart_ = 0;
};

// The same, for a single line.
bool ParseLogRecord(std::string_view line, LogEntry& entry);

// A line as the program writes it into its log, CR LF and all.
Text FormatLogRecord(int64_t seconds, const ResultFields& result);

// The log line's timestamp: the date always, the time only as far as its last
// non-zero part; read back, and counted in seconds for spans and ordering.
#pragma once

#include <cstdint>

#include "common/text.h"

struct LocalDateTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

Text FormatDateTime(const LocalDateTime& when);

// Reads back a stamp FormatDateTime wrote at the start of text: the time parts
// it left out are 0. Returns the stamp's length in bytes, 0 when there is none.
size_t ParseDateTime(std::string_view text, LocalDateTime& when);

// The two halves of that reading: the date at the start of text (its length,
// 0 when there is none; the time parts 0), and the time parts from text[at]
// on (where they end; the date untouched; false when a part is out of range).
size_t ParseDate(std::string_view text, LocalDateTime& when);
bool ParseTimeOfDay(std::string_view text, size_t& at, LocalDateTime& when);
// The last of them alone, for a stamp read as far as its 分: an optional
// "N秒" from text[at] on into when.second (0 without it); false when out of range.
bool ParseSecondPart(std::string_view text, size_t& at, LocalDateTime& when);

// Seconds since 1 January 1970 of a local date and time, read as it stands
// (the log keeps no time zone), and back: for ordering, spans and buckets only.
int64_t SecondsOf(const LocalDateTime& when);
LocalDateTime DateTimeOfSeconds(int64_t seconds);

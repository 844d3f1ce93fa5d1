// The log line's timestamp: the date always, the time only as far as its last non-zero part.
#pragma once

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

LocalDateTime CurrentLocalDateTime();

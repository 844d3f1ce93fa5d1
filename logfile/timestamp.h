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

LocalDateTime CurrentLocalDateTime();

// The figures as a person reads them, in UTF-8, for the findings and the
// page's tables alike. Knows no platform.
#pragma once

#include <cstdint>
#include <string>

// 1141152 as 1,141,152.
std::string Grouped(int64_t value);
// A share of a whole in per cent with two decimals, "-" of nothing.
std::string Percent(int64_t part, int64_t whole);
// A span of seconds in words: 45秒, 3分0秒, 1小时34分, 2天3小时5分.
std::string DurationInWords(int64_t seconds);
// A time of the log's clock as a sentence names it: 12月3日2时, 12月3日2时10分 where not on the hour.
std::string HourInWords(int64_t seconds);
// Its day: 12月5日; and as a program reads it: 2026-12-05.
std::string DayInWords(int64_t seconds);
std::string IsoDay(int64_t seconds);

// The figures as a person reads them, in UTF-8, for the findings and the
// page's tables alike. Knows no platform.
#pragma once

#include <cstdint>
#include <string>

// 1141152 as 1,141,152.
std::string Grouped(int64_t value);
// Which way a figure is cut to its decimals: toward the side that keeps what is said of it true, so
// no figure is shown past a bound it did not pass (a share that decides "at least" is cut down).
enum class Cut { kDown, kUp };
// A share of a whole in per cent with two decimals, cut: "-" of nothing.
std::string Percent(int64_t part, int64_t whole, Cut cut);
// A figure with decimals, cut.
std::string Decimals(double value, int decimals, Cut cut);
// A span of seconds in words: 45秒, 3分0秒, 1小时34分, 2天3小时5分.
std::string DurationInWords(int64_t seconds);
// A time on the log's clock as a machine reads it: 2026-12-03T14:20:00; its day, 2026-12-03.
std::string IsoStamp(int64_t seconds);
std::string IsoDay(int64_t seconds);
// A time of the log's clock as a sentence names it, without its year: 12月3日2时, 12月3日2时10分 where
// not on the hour; its day: 12月5日.
std::string HourInWords(int64_t seconds);
std::string DayInWords(int64_t seconds);
// A span of whole minutes: 10分钟, 2小时, 1小时5分钟.
std::string MinutesInWords(int64_t seconds);
// A span as short as it is exact: of whole minutes as MinutesInWords says them, else as DurationInWords.
std::string SpanInWords(int64_t seconds);

// The texts a page is made of: UTF-8 made safe for HTML or a script, and the
// figures as a person reads them. Knows no platform.
#pragma once

#include <cstdint>
#include <string>

// Text made safe to stand in HTML, and as a JSON string inside a script element.
std::string EscapeHtml(const std::string& utf8);
std::string JsonString(const std::string& utf8);

// 1141152 as 1,141,152.
std::string Grouped(int64_t value);
// A share of a whole in per cent with two decimals, "-" of nothing.
std::string Percent(int64_t part, int64_t whole);
// A span of seconds in words: 45秒, 3分0秒, 1小时34分, 2天3小时5分.
std::string DurationInWords(int64_t seconds);

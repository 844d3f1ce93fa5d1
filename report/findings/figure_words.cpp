/*
 * Turns counts, shares, times and lengths of time into the text the findings show. Figures with
 * decimals are cut up or down as the caller asks, not rounded to the nearest, while lengths of
 * time drop whatever lies below their last unit. Stamps and the names of days and hours go through
 * DateTimeOfSeconds, and no function keeps any state.
 */
#include "report/findings/figure_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "logfile/timestamp.h"
#include "report/read/log_clock.h"

std::string Grouped(int64_t value)
{
    // Negated as unsigned, since the lowest int64_t has no positive counterpart.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // 1141152 has seven digits, so commas go in before i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// 1 of 3 gives 10000 / 3 = 3333 with a remainder: "33.33 %" cut down, "33.34 %" cut up.
std::string Percent(int64_t part, int64_t whole, Cut cut)
{
    if (whole <= 0)
        return "-";
    // In hundredths of a per cent, whole numbers all the way, so a share at a bound is met exactly.
    const int64_t scaled = part * 10000, hundredths = scaled / whole + (cut == Cut::kUp && scaled % whole != 0);
    char text[32];
    snprintf(text, sizeof(text), "%lld.%02lld %%", static_cast<long long>(hundredths / 100),
             static_cast<long long>(hundredths % 100));
    return text;
}

std::string Decimals(double value, int decimals, Cut cut)
{
    const double scale = std::pow(10.0, decimals), scaled = value * scale;
    // A figure that stands on a step already, but for the last bit of a double, stays on it.
    const double slack = 1e-9 * std::max(1.0, std::fabs(scaled));
    // 0.29 * 100 comes out just under 29 in doubles; without the slack it would be cut down to
    // 0.28.
    const double cutTo = cut == Cut::kDown ? std::floor(scaled + slack) : std::ceil(scaled - slack);
    char text[32];
    // Plus zero, so a nothing cut up is not shown as "-0.0".
    snprintf(text, sizeof(text), "%.*f", decimals, cutTo / scale + 0.0);
    return text;
}

std::string DurationInWords(int64_t seconds)
{
    const int64_t days = seconds / kDaySeconds, hours = seconds / kHourSeconds % kDayHours,
                  minutes = seconds / kMinuteSeconds % 60, s = seconds % kMinuteSeconds;
    const auto n = [](int64_t v) { return std::to_string(v); };
    // From an hour on the seconds are dropped: 3659 reads 1小时0分.
    if (days > 0)
        return n(days) + u8"天" + n(hours) + u8"小时" + n(minutes) + u8"分";
    if (hours > 0)
        return n(hours) + u8"小时" + n(minutes) + u8"分";
    if (minutes > 0)
        return n(minutes) + u8"分" + n(s) + u8"秒";
    return n(s) + u8"秒";
}

std::string IsoStamp(int64_t seconds)
{
    const LocalDateTime t = DateTimeOfSeconds(seconds);
    char text[32];
    snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

std::string IsoDay(int64_t seconds)
{
    return IsoStamp(seconds).substr(0, 10);
}

std::string DayInWords(int64_t seconds)
{
    const LocalDateTime t = DateTimeOfSeconds(seconds);
    return std::to_string(t.month) + u8"月" + std::to_string(t.day) + u8"日";
}

std::string HourInWords(int64_t seconds)
{
    const LocalDateTime t = DateTimeOfSeconds(seconds);
    return DayInWords(seconds) + std::to_string(t.hour) + u8"时" + (t.minute ? std::to_string(t.minute) + u8"分" : "");
}

std::string MinutesInWords(int64_t seconds)
{
    const int64_t hours = seconds / kHourSeconds, minutes = seconds / kMinuteSeconds % 60;
    const auto n = [](int64_t v) { return std::to_string(v); };
    if (hours == 0)
        return n(minutes) + u8"分钟";
    return n(hours) + u8"小时" + (minutes ? n(minutes) + u8"分钟" : std::string());
}

std::string SpanInWords(int64_t seconds)
{
    // 600 reads 10分钟, 90 reads 1分30秒, and 0 goes to DurationInWords as 0秒.
    return seconds % kMinuteSeconds == 0 && seconds > 0 ? MinutesInWords(seconds) : DurationInWords(seconds);
}

// Trailing zero time parts are dropped, but once a part is written the parts
// before it are too. Nothing here knows the platform: the reading back is fed
// whatever bytes a log file holds.
#include "logfile/timestamp.h"

#include "common/program_texts.h"

Text FormatDateTime(const LocalDateTime& when)
{
    Text text = IntegerToText(when.year) + texts::kYear + IntegerToText(when.month) + texts::kMonth +
                IntegerToText(when.day) + texts::kDay;
    if (when.hour == 0 && when.minute == 0 && when.second == 0)
        return text;
    text += IntegerToText(when.hour) + texts::kHour;
    if (when.minute == 0 && when.second == 0)
        return text;
    text += IntegerToText(when.minute) + texts::kMinute;
    if (when.second == 0)
        return text;
    return text + IntegerToText(when.second) + texts::kSecond;
}

size_t ParseDate(std::string_view text, LocalDateTime& when)
{
    when = {};
    TextCursor date(text);
    if (!TakeInteger(date, when.year) || !TakeWord(date, texts::kYear) || !TakeInteger(date, when.month) ||
        !TakeWord(date, texts::kMonth) || !TakeInteger(date, when.day) || !TakeWord(date, texts::kDay))
        return 0;
    const size_t at = static_cast<size_t>(date.at - text.data());
    // Within what Windows' own calendar can hold; the day is not checked against its month.
    const bool valid = when.year >= 1601 && when.year <= 30827 && when.month >= 1 && when.month <= 12 &&
                       when.day >= 1 && when.day <= 31;
    return valid ? at : 0;
}

namespace {

// One time part and its unit; the cursor moves past them only when both are there.
template <size_t N>
bool TakePart(TextCursor& text, int& part, const char (&unit)[N])
{
    TextCursor next = text;
    int32_t value = 0;
    if (!TakeInteger(next, value) || !TakeWord(next, unit))
        return false;
    part = value;
    text = next;
    return true;
}

} // namespace

bool ParseTimeOfDay(std::string_view text, size_t& at, LocalDateTime& when)
{
    when.hour = when.minute = when.second = 0;
    // Each time part is there only with the one before it, as the stamp writes them.
    TextCursor time(text, at);
    if (TakePart(time, when.hour, texts::kHour) && TakePart(time, when.minute, texts::kMinute)) {
        at = static_cast<size_t>(time.at - text.data());
        return when.hour >= 0 && when.hour <= 23 && when.minute >= 0 && when.minute <= 59 &&
               ParseSecondPart(text, at, when);
    }
    at = static_cast<size_t>(time.at - text.data());
    return when.hour >= 0 && when.hour <= 23;
}

bool ParseSecondPart(std::string_view text, size_t& at, LocalDateTime& when)
{
    when.second = 0;
    TextCursor time(text, at);
    TakePart(time, when.second, texts::kSecond);
    at = static_cast<size_t>(time.at - text.data());
    return when.second >= 0 && when.second <= 59;
}

size_t ParseDateTime(std::string_view text, LocalDateTime& when)
{
    size_t at = ParseDate(text, when);
    return at != 0 && ParseTimeOfDay(text, at, when) ? at : 0;
}

// Days from the civil date and back (proleptic Gregorian, eras of 400 years).
int64_t SecondsOf(const LocalDateTime& when)
{
    const int64_t y = when.year - (when.month <= 2);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (when.month + (when.month > 2 ? -3 : 9)) + 2) / 5 + when.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + when.hour * 3600 + when.minute * 60 + when.second;
}

LocalDateTime DateTimeOfSeconds(int64_t seconds)
{
    const int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400, ofDay = seconds - days * 86400;
    const int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), month,
            static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1), static_cast<int>(ofDay / 3600),
            static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60)};
}

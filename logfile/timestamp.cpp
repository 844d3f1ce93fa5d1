// Trailing zero time parts are dropped, but once a part is written the parts before it are too.
#include "logfile/timestamp.h"

#include <windows.h>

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

LocalDateTime CurrentLocalDateTime()
{
    // GetLocalTime drops nothing but the milliseconds, which the stamp never shows.
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

size_t ParseDateTime(std::string_view text, LocalDateTime& when)
{
    when = {};
    size_t at = 0;
    if (!TakeInteger(text, at, when.year) || !TakeWord(text, at, texts::kYear) ||
        !TakeInteger(text, at, when.month) || !TakeWord(text, at, texts::kMonth) ||
        !TakeInteger(text, at, when.day) || !TakeWord(text, at, texts::kDay))
        return 0;
    // Each time part is there only with the one before it, as the stamp writes them.
    int* parts[] = {&when.hour, &when.minute, &when.second};
    const char* units[] = {texts::kHour, texts::kMinute, texts::kSecond};
    for (int i = 0; i < 3; ++i) {
        size_t next = at;
        int32_t value = 0;
        if (!TakeInteger(text, next, value) || !TakeWord(text, next, units[i]))
            break;
        *parts[i] = value;
        at = next;
    }
    const bool valid = when.year >= 1601 && when.month >= 1 && when.month <= 12 && when.day >= 1 && when.day <= 31 &&
                       when.hour >= 0 && when.hour <= 23 && when.minute >= 0 && when.minute <= 59 &&
                       when.second >= 0 && when.second <= 59;
    return valid ? at : 0;
}

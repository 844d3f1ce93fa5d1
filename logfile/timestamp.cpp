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

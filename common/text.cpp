// The number rule lives here, not in wsprintfA, so it can be tested without a window station.
#include "common/text.h"

#include <algorithm>

Text IntegerToText(int32_t value)
{
    // Work in 64 bits so that INT32_MIN negates without overflow.
    int64_t magnitude = value;
    bool negative = magnitude < 0;
    if (negative)
        magnitude = -magnitude;
    char digits[16];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    Text result;
    if (negative)
        result += '-';
    while (count > 0)
        result += digits[--count];
    return result;
}

bool TakeInteger(std::string_view text, size_t& at, int32_t& value)
{
    size_t i = at;
    const bool negative = i < text.size() && text[i] == '-';
    i += negative;
    int64_t magnitude = 0;
    const size_t digitsFrom = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int64_t(INT32_MAX) + negative)
            return false;
    }
    if (i == digitsFrom)
        return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    at = i;
    return true;
}

bool TakeWord(std::string_view text, size_t& at, std::string_view word)
{
    if (text.substr(std::min(at, text.size()), word.size()) != word)
        return false;
    at += word.size();
    return true;
}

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

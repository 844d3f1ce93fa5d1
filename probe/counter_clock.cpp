// Whole seconds and the remainder are scaled apart, so a span of years times
// 1000 cannot overflow 64 bits, and the result is still the exact truncation.
#include "probe/counter_clock.h"

#include <windows.h>

#include <algorithm>
#include <climits>

int64_t ReadCounter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

int64_t CounterFrequency()
{
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return frequency;
}

int32_t CounterMilliseconds(int64_t earlier, int64_t later, int64_t frequency)
{
    const int64_t span = later - earlier;
    const int64_t seconds = span / frequency;
    if (seconds > INT32_MAX / 1000)
        return INT32_MAX;
    if (seconds < INT32_MIN / 1000)
        return INT32_MIN;
    const int64_t milliseconds = seconds * 1000 + (span % frequency) * 1000 / frequency;
    return static_cast<int32_t>(std::clamp<int64_t>(milliseconds, INT32_MIN, INT32_MAX));
}

// The 间隔 box's rules: which typed codes it takes, and its text as a number,
// against a plain reading of the same text where it is plain.
#include <cstddef>
#include <cstdint>

#include "app/interval.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Text text(reinterpret_cast<const char*>(data), size);
    const int32_t value = TextToInteger(text);
    // Text the box can hold when typed: digits and "-" only, read with wrapping modulo 2^32.
    bool typed = true;
    for (unsigned char c : text)
        typed = typed && IsAcceptedIntervalChar(c) && c >= 32;
    if (typed) {
        size_t i = 0;
        const bool negative = i < text.size() && text[i] == '-';
        i += negative;
        uint32_t expected = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            expected = expected * 10u + static_cast<uint32_t>(text[i] - '0');
        if (negative)
            expected = 0u - expected;
        if (value != static_cast<int32_t>(expected))
            __builtin_trap();
    }
    return 0;
}

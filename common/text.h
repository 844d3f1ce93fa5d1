// Text: the program's 8-bit ANSI byte string, and the one number rule every
// figure in a result line or an address is written with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using Text = std::string;

// Writes a signed 32-bit value the way wsprintfA writes "%d".
Text IntegerToText(int32_t value);

// Reads back, at text[at], what IntegerToText writes: an optional "-", then
// digits, the value within 32 bits. On success at moves past it. Inline, as
// the report reads a few of these on every line of a log of millions.
inline bool TakeInteger(std::string_view text, size_t& at, int32_t& value)
{
    const char* p = text.data() + std::min(at, text.size());
    const char* const end = text.data() + text.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    const char* const digits = p;
    // Nine digits fit in 32 bits as they are; a tenth is added in 64 and checked.
    const char* const nine = end - p > 9 ? p + 9 : end;
    uint32_t low = 0;
    for (unsigned digit; p < nine && (digit = static_cast<unsigned char>(*p - '0')) <= 9; ++p)
        low = low * 10 + digit;
    uint64_t magnitude = low;
    if (p < end && static_cast<unsigned char>(*p - '0') <= 9) {
        magnitude = magnitude * 10 + static_cast<unsigned char>(*p++ - '0');
        if (magnitude > uint64_t(INT32_MAX) + negative || (p < end && static_cast<unsigned char>(*p - '0') <= 9))
            return false;
    }
    if (p == digits)
        return false;
    value = negative ? static_cast<int32_t>(0 - magnitude) : static_cast<int32_t>(magnitude);
    at = static_cast<size_t>(p - text.data());
    return true;
}

// Reads the literal word at text[at]; on success at moves past it. The word's
// length is known where it is a literal, so the comparison is a fixed one.
inline bool TakeWord(std::string_view text, size_t& at, std::string_view word)
{
    if (at > text.size() || text.size() - at < word.size() || text.compare(at, word.size(), word) != 0)
        return false;
    at += word.size();
    return true;
}
template <size_t N>
bool TakeWord(std::string_view text, size_t& at, const char (&word)[N])
{
    if (at > text.size() || text.size() - at < N - 1)
        return false;
    // Four bytes at a time, a length the compiler knows: no call, as memcmp would be on a 32-bit build.
    const char* const from = text.data() + at;
    size_t i = 0;
    for (; i + 4 <= N - 1; i += 4) {
        uint32_t have, want;
        std::memcpy(&have, from + i, 4);
        std::memcpy(&want, word + i, 4);
        if (have != want)
            return false;
    }
    for (; i < N - 1; ++i)
        if (from[i] != word[i])
            return false;
    at += N - 1;
    return true;
}

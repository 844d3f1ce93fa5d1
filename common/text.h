// Text: the program's 8-bit ANSI byte string, and the one number rule every
// figure in a result line or an address is written with.
#pragma once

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
    size_t i = at;
    const bool negative = i < text.size() && text[i] == '-';
    i += negative;
    const size_t digitsFrom = i;
    uint64_t magnitude = 0;
    for (; i < text.size() && static_cast<unsigned char>(text[i] - '0') <= 9; ++i) {
        magnitude = magnitude * 10 + static_cast<unsigned char>(text[i] - '0');
        if (magnitude > uint64_t(INT32_MAX) + negative)
            return false;
    }
    if (i == digitsFrom)
        return false;
    value = negative ? static_cast<int32_t>(0 - magnitude) : static_cast<int32_t>(magnitude);
    at = i;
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
    if (at > text.size() || text.size() - at < N - 1 || std::memcmp(text.data() + at, word, N - 1) != 0)
        return false;
    at += N - 1;
    return true;
}

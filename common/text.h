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

// A place in a text being read, and the text's end: the readers below move it
// past what they read, and leave it where it was when they read nothing.
struct TextCursor {
    const char* at;
    const char* end;
    explicit TextCursor(std::string_view text, size_t from = 0)
        : at(text.data() + std::min(from, text.size())), end(text.data() + text.size())
    {
    }
    size_t Left() const { return static_cast<size_t>(end - at); }
    std::string_view Rest() const { return std::string_view(at, Left()); }
};

// Reads back what IntegerToText writes: an optional "-", then digits, the
// value within 32 bits. Inline, as the report reads a few of these on every
// line of a log of millions.
inline bool TakeInteger(TextCursor& text, int32_t& value)
{
    const char* p = text.at;
    const bool negative = p < text.end && *p == '-';
    p += negative;
    const char* const digits = p;
    // Nine digits fit in 32 bits as they are; a tenth is added in 64 and checked.
    const char* const nine = text.end - p > 9 ? p + 9 : text.end;
    uint32_t low = 0;
    for (unsigned digit; p < nine && (digit = static_cast<unsigned char>(*p - '0')) <= 9; ++p)
        low = low * 10 + digit;
    uint64_t magnitude = low;
    if (p < text.end && static_cast<unsigned char>(*p - '0') <= 9) {
        magnitude = magnitude * 10 + static_cast<unsigned char>(*p++ - '0');
        if (magnitude > uint64_t(INT32_MAX) + negative || (p < text.end && static_cast<unsigned char>(*p - '0') <= 9))
            return false;
    }
    if (p == digits)
        return false;
    value = negative ? static_cast<int32_t>(0 - magnitude) : static_cast<int32_t>(magnitude);
    text.at = p;
    return true;
}

// Whether length bytes at a and b are the same, a machine word at a time and
// the rest in halves of it: memcmp is a call on the 32-bit build, and these
// runs are a few dozen bytes at most, mostly of a length known where it is inlined.
inline bool SameBytes(const char* a, const char* b, size_t length)
{
    using Word = uintptr_t;
    size_t i = 0;
    for (; i + sizeof(Word) <= length; i += sizeof(Word)) {
        Word x, y;
        std::memcpy(&x, a + i, sizeof(Word));
        std::memcpy(&y, b + i, sizeof(Word));
        if (x != y)
            return false;
    }
    if (sizeof(Word) > 4 && i + 4 <= length) {
        uint32_t x, y;
        std::memcpy(&x, a + i, 4);
        std::memcpy(&y, b + i, 4);
        if (x != y)
            return false;
        i += 4;
    }
    if (i + 2 <= length) {
        uint16_t x, y;
        std::memcpy(&x, a + i, 2);
        std::memcpy(&y, b + i, 2);
        if (x != y)
            return false;
        i += 2;
    }
    return i == length || a[i] == b[i];
}

// Literal words one after another as one word, so a reader compares them at once.
template <size_t A, size_t B>
struct JoinedWords {
    char bytes[A + B - 1] = {};
};
template <size_t A, size_t B>
constexpr JoinedWords<A, B> JoinWords(const char (&a)[A], const char (&b)[B])
{
    JoinedWords<A, B> joined;
    for (size_t i = 0; i + 1 < A; ++i)
        joined.bytes[i] = a[i];
    for (size_t i = 0; i < B; ++i)
        joined.bytes[A - 1 + i] = b[i];
    return joined;
}

// Reads the literal word; its length is known, so the comparison unrolls.
template <size_t N>
bool TakeWord(TextCursor& text, const char (&word)[N])
{
    if (text.Left() < N - 1 || !SameBytes(text.at, word, N - 1))
        return false;
    text.at += N - 1;
    return true;
}

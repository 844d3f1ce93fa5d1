// Chinese input methods often type full-width digits; the half-width pass lets
// "５００" mean 500 instead of nothing.
#include "app/interval.h"

namespace {

// Walks the text as code page 936 bytes: one below 0x80 stands alone, any other takes the next
// byte with it, so a trail byte is never read as a character of its own.
Text ToHalfWidth(const Text& text)
{
    Text result;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        unsigned char first = static_cast<unsigned char>(text[i]);
        if (first < 0x80) {
            result += static_cast<char>(first);
            continue;
        }
        if (i + 1 >= text.size() || text[i + 1] == '\0')
            break; // a lone lead byte at the end is dropped
        unsigned char second = static_cast<unsigned char>(text[++i]);
        // The full-width row lies 0x80 above ASCII in its second byte: A3 B5 gives 0x35, "5", and
        // A3 AD gives "-".
        if (first == 0xA3 && second >= 0xA1 && second <= 0xFE)
            result += static_cast<char>(second - 0x80);
        else if (first == 0xA1 && second == 0xA1)
            result += ' ';
        else if (first == 0xA1 && second == 0xAB)
            result += '~';
        else if (first == 0xA1 && (second == 0xEE || second == 0xEF))
            result += '*';
        else {
            // Other pairs stay whole; their high lead byte is no digit, so it ends the number in
            // TextToInteger.
            result += static_cast<char>(first);
            result += static_cast<char>(second);
        }
    }
    return result;
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

int32_t TextToInteger(const Text& text)
{
    const Text half = ToHalfWidth(text);
    size_t i = 0;
    while (i < half.size() && IsSpace(half[i]))
        ++i;
    bool negative = false;
    if (i < half.size() && (half[i] == '+' || half[i] == '-'))
        negative = half[i++] == '-';
    uint32_t value = 0; // unsigned, so that overflow wraps instead of being undefined
    for (; i < half.size() && half[i] >= '0' && half[i] <= '9'; ++i)
        value = value * 10u + static_cast<uint32_t>(half[i] - '0');
    // Negation is modulo 2^32 too: "-5" becomes 4294967291, which the cast turns into -5.
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

bool IsAcceptedIntervalChar(uintptr_t code)
{
    // Judges one character without its position, so "5-3" can be typed and reads as 5.
    return code < 32 || code == '-' || (code >= '0' && code <= '9');
}

// Every escape is of ASCII bytes, so UTF-8 passes through whole.
#include "report/page_text.h"

#include <cstdio>

// Turns text and figures into strings for a page: two escapers walk UTF-8 byte by byte, one for
// markup and one for JSON in a script, and three formatters write counts, shares and durations.
// They share no state and can be called in any order. What the formatters return holds no
// character EscapeHtml would change.
std::string EscapeHtml(const std::string& utf8)
{
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string JsonString(const std::string& utf8)
{
    // <, > and & as escapes, so no text can end the script element it stands in.
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            char escape[8];
            snprintf(escape, sizeof(escape), "\\u%04x", c);
            out += escape;
        } else if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xA8) {
            out += utf8[i + 2] == '\xA8' ? "\\u2028" : "\\u2029"; // line ends to JavaScript, not to JSON
            // With the loop's own step this passes all three bytes of the character.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Grouped(int64_t value)
{
    // Negated as unsigned, because -value would overflow for the lowest int64_t.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // 1234567 has six digits left at i = 1 and three at i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string Percent(int64_t part, int64_t whole)
{
    // A dash avoids dividing by zero; 0 of 5 still gives 0.00 %.
    if (whole <= 0)
        return "-";
    char text[32];
    snprintf(text, sizeof(text), "%.2f %%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

std::string DurationInWords(int64_t seconds)
{
    // 93784 splits into 1, 2, 3 and 4, and reads 1天2小时3分: from an hour up the seconds are dropped,
    // not rounded.
    const int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60, s = seconds % 60;
    const auto n = [](int64_t v) { return std::to_string(v); };
    if (days > 0)
        return n(days) + u8"天" + n(hours) + u8"小时" + n(minutes) + u8"分";
    if (hours > 0)
        return n(hours) + u8"小时" + n(minutes) + u8"分";
    if (minutes > 0)
        return n(minutes) + u8"分" + n(s) + u8"秒";
    return n(s) + u8"秒";
}

// Every escape is of ASCII bytes, so UTF-8 passes through whole.
#include "report/page/page_text.h"

#include <cstdio>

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
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Text for the log box as the program fills it: lines of 50 bytes, so that a
// box of 50000 characters holds a thousand lines, not one line the box must wrap.
#pragma once

#include <string>

inline std::string LogLikeBoxText(size_t bytes)
{
    std::string text;
    while (text.size() + 50 <= bytes)
        text += std::string(48, 'a') + "\r\n";
    return text + std::string(bytes - text.size(), 'b');
}

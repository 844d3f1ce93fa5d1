// UTF-8 made safe for HTML or a script. Knows no platform.
#pragma once

#include <string>

// Text made safe to stand in HTML, and as a JSON string inside a script element.
std::string EscapeHtml(const std::string& utf8);
std::string JsonString(const std::string& utf8);

// Text: the program's 8-bit ANSI byte string, and the one number rule every
// figure in a result line or an address is written with.
#pragma once

#include <cstdint>
#include <string>

using Text = std::string;

// Writes a signed 32-bit value the way wsprintfA writes "%d".
Text IntegerToText(int32_t value);

// Text: the program's 8-bit ANSI byte string, and the one number rule every
// figure in a result line or an address is written with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using Text = std::string;

// Writes a signed 32-bit value the way wsprintfA writes "%d".
Text IntegerToText(int32_t value);

// Reads back, at text[at], what IntegerToText writes: an optional "-", then
// digits, the value within 32 bits. On success at moves past it.
bool TakeInteger(std::string_view text, size_t& at, int32_t& value);

// Reads the literal word at text[at]; on success at moves past it.
bool TakeWord(std::string_view text, size_t& at, std::string_view word);

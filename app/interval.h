// The interval box's text as a number of milliseconds.
#pragma once

#include <cstdint>

#include "common/text.h"

// Full-width forms become their ASCII twins first, then the text is read like
// atoi: white space, one sign, digits; wraps modulo 2^32; no digits give 0.
int32_t TextToInteger(const Text& text);

// The interval box takes digits and "-" typed as keys; control codes (Backspace, Ctrl+C/V/X) pass.
bool IsAcceptedIntervalChar(uintptr_t code);

// One timed page request: connect time, time to the first read, bytes of that read.
#pragma once

#include <cstdint>

#include "common/text.h"

// Milliseconds between two readings of the 32-bit tick counter, right across a wrap.
int32_t ElapsedMilliseconds(uint32_t earlier, uint32_t later);

// Probes port 80 of a dotted IPv4 text and returns the result line.
Text ProbeWebAccess(const Text& address);

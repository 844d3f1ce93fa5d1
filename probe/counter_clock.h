// The probe's clock: the high-resolution performance counter. The tick count
// moves in steps of the system timer (about 15.6 ms on Windows), far too
// coarse for a connect through a nearby proxy.
#pragma once

#include <cstdint>

// The counter now, in its own units.
int64_t ReadCounter();

// Counter units per second, read once for the process.
int64_t CounterFrequency();

// The span between two readings in whole milliseconds, truncated toward zero,
// without overflow for any span; spans past the 32-bit range give its limit.
int32_t CounterMilliseconds(int64_t earlier, int64_t later, int64_t frequency);

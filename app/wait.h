// A pause on a kernel timer that keeps the calling thread's queue served and
// ends early when a stop is signalled.
#pragma once

#include <windows.h>

#include <cstdint>

// unit: 0 milliseconds, 1 seconds, 2 minutes, 3 hours. Returns true when the
// time is up, false when stop (optional) was signalled first.
bool WaitWithMessages(int32_t amount, uint32_t unit = 0, HANDLE stop = nullptr);

// Dispatches what is queued for this thread, but leaves a WM_QUIT in place.
void ProcessPendingMessages();

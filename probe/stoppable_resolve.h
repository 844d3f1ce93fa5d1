// A name lookup that a stop can walk away from. The platform's lookup has no
// cancel (Windows 7 has none), so it runs on a thread of its own, which ends
// when the lookup does; a stop leaves it to finish alone and drops its answer.
#pragma once

#include <windows.h>

#include "common/text.h"

// Sets address to ResolveHostToIPv4Text(host) and returns true, unless stop
// is signalled first, or already was: then it returns false at once, address
// untouched, and a stop that came before the call sends no query. A null stop
// (a run whose event could not be made) waits for the lookup alone.
bool ResolveUnlessStopped(const Text& host, HANDLE stop, Text& address);

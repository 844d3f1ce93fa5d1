// One timed page request: connect time, time to the first read, bytes of that read.
#pragma once

#include <windows.h>

#include "common/text.h"

// Probes port 80 of a dotted IPv4 text and returns the result line. A signal
// of stop (optional) ends the probe at once wherever it waits; nothing more is
// sent, the connection is closed, and the line it returns then is to be dropped.
Text ProbeWebAccess(const Text& address, HANDLE stop = nullptr);

class TcpClient;
// The same steps on a client the caller made (a test's, standing in front of a real one).
Text ProbeWebAccess(TcpClient& client, const Text& address);

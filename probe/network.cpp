// Version 1.0 is all the probe's blocking calls need; the outcome is not kept
// because a failed start-up already shows as a failed connect in every probe.
#include "probe/network.h"

#include <winsock2.h>

void StartNetwork()
{
    WSADATA data;
    WSAStartup(MAKEWORD(1, 0), &data);
}

void StopNetwork()
{
    WSACleanup();
}

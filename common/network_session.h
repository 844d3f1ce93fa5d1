// A Windows Sockets start-up that lasts as long as its guard: the clean-up
// comes on every path, and only after a start-up that succeeded.
#pragma once

#include <winsock2.h>

class NetworkSession {
public:
    explicit NetworkSession(WORD version)
    {
        WSADATA data;
        started_ = WSAStartup(version, &data) == 0;
    }
    ~NetworkSession()
    {
        if (started_)
            WSACleanup();
    }
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;

    bool Started() const { return started_; }

private:
    bool started_ = false;
};

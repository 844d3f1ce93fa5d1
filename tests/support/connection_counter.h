// A server on port 80 that serves every connection at once, side by side, and
// counts how many of them were ever open at the same time. Each answer comes
// a chosen delay after the request; a close by the client is seen at once.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <thread>

#include "common/unique_socket.h"

class ConnectionCounter {
public:
    // The n-th request is answered delays[n % count] ms after it arrived.
    ConnectionCounter(const char* address, const int* delays, int count);
    ~ConnectionCounter();
    bool IsListening() const { return listener_.IsValid(); }
    int MostOpenAtOnce() const { return mostOpen_.load(); }
    int Accepted() const { return accepted_.load(); }

private:
    void Serve();

    UniqueSocket listener_;
    const int* delays_;
    int count_;
    std::atomic<bool> stop_{false};
    std::atomic<int> mostOpen_{0};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

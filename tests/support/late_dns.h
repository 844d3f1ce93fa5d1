// A name server on 127.0.0.1:53 (UDP) that answers every query late: the
// sandbox points the resolver at it, so a lookup of a name the hosts file does
// not hold takes as long as a test wants.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "common/unique_socket.h"

class LateDns {
public:
    // Answers wait for Release() instead of a time: a test that asks whether
    // one lookup waited for another then waits on the queries, not on a clock.
    static constexpr int kUntilReleased = -1;
    // The n-th query for an address is answered delayMs after it came, with
    // addresses[n], or the last of them once they run out.
    LateDns(int delayMs, std::vector<const char*> addresses);
    ~LateDns();
    LateDns(const LateDns&) = delete;
    LateDns& operator=(const LateDns&) = delete;

    bool IsListening() const { return socket_.IsValid(); }
    int Queries() const { return queries_.load(); }
    int Answered() const { return answered_.load(); }
    // How many queries had come when the first answer went out; 0 before it.
    int QueriesBeforeTheFirstAnswer() const { return beforeFirst_.load(); }
    void Release() { released_ = true; }

private:
    struct Pending {
        std::vector<char> answer;
        sockaddr_in from;
        ULONGLONG due;
        bool counted; // an answer to a query for an address
        bool foreign; // a query for a name no test serves: answered at once
    };
    void Serve();

    UniqueSocket socket_;
    int delayMs_;
    std::vector<const char*> addresses_;
    std::atomic<bool> stop_{false}, released_{false};
    std::atomic<int> queries_{0}, answered_{0}, beforeFirst_{0};
    std::thread thread_;
};

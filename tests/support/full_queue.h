// A listener on port 80 whose accept queue is full: the platform drops every
// further SYN, so a connect to it hangs in the platform's own retries.
#pragma once

#include <winsock2.h>

#include <string>

#include "common/unique_socket.h"

class FullQueueListener {
public:
    explicit FullQueueListener(const char* address);
    bool IsReady() const { return filler_.IsValid(); }

    struct Late {
        bool connected = false;
        std::string sent;
    };
    // Frees the queue, then watches it for a while (past the platform's first
    // SYN retransmission) for a connection that was still waiting, and for what it sends.
    Late FreeAndWatch(int watchMs = 1500);

private:
    UniqueSocket listener_;
    UniqueSocket filler_;
};

// One select loop watches the listener and every open connection. Closes are
// handled before new connections in the same round: a client that closes one
// connection and then opens the next has its close arrive first.
#include "tests/support/connection_counter.h"

#include <windows.h>

#include "tests/support/loopback_server.h"

#include <string>
#include <vector>

namespace {

struct Connection {
    UniqueSocket socket;
    std::string request;
    ULONGLONG answerAt = 0; // 0 until the request is complete
    bool answered = false;
};

} // namespace

// Keeps only the pointer to delays, so the array must outlive this object. Serve divides by count,
// which must not be 0.
ConnectionCounter::ConnectionCounter(const char* address, const int* delays, int count)
    : listener_(ListenOn(address, 80, 16)), delays_(delays), count_(count)
{
    if (listener_.IsValid())
        thread_ = std::thread([this] { Serve(); });
}

ConnectionCounter::~ConnectionCounter()
{
    // Serve reads this once a round and select waits at most 5 ms, so the join is short. It must
    // come before the members are destroyed, since the thread uses them.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void ConnectionCounter::Serve()
{
    std::vector<Connection> open;
    int requests = 0;
    while (!stop_) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener_.Get(), &readable);
        for (const Connection& c : open)
            FD_SET(c.socket.Get(), &readable);
        // The timeout lets a due answer go out even when no socket has anything to read.
        timeval tick = {0, 5000};
        if (select(0, &readable, nullptr, nullptr, &tick) < 0)
            return;
        for (auto it = open.begin(); it != open.end();) {
            bool closed = false;
            if (FD_ISSET(it->socket.Get(), &readable)) {
                char buffer[4096];
                int got = recv(it->socket.Get(), buffer, sizeof(buffer), 0);
                closed = got <= 0;
                if (!closed) {
                    it->request.append(buffer, got);
                    // The header may come in pieces, so its end is sought in all the text so far.
                    // The delays repeat: with count 2, the third request gets delays_[0]. Once
                    // set, answerAt stays, so a connection gets at most one answer.
                    if (it->answerAt == 0 && it->request.find("\r\n\r\n") != std::string::npos)
                        it->answerAt = GetTickCount64() + delays_[requests++ % count_];
                }
            }
            it = closed ? open.erase(it) : it + 1;
        }
        for (Connection& c : open) {
            if (c.answerAt != 0 && !c.answered && GetTickCount64() >= c.answerAt) {
                static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
                send(c.socket.Get(), kAnswer, sizeof(kAnswer) - 1, 0);
                c.answered = true;
            }
        }
        // A new socket joins the list after the reading loop, because readable was filled without
        // it. One is accepted per round; others still waiting make the listener readable again.
        if (FD_ISSET(listener_.Get(), &readable)) {
            UniqueSocket client(accept(listener_.Get(), nullptr, nullptr));
            if (client.IsValid()) {
                ++accepted_;
                open.emplace_back();
                open.back().socket = std::move(client);
                if (static_cast<int>(open.size()) > mostOpen_)
                    mostOpen_ = static_cast<int>(open.size());
            }
        }
    }
}

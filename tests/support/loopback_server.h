// A TCP server on 127.0.0.1 whose behaviour a test chooses: capture the
// request, stay silent, close at once, answer big or in pieces.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/unique_socket.h"

// A TCP listener on address:port (SO_REUSEADDR, so test after test can take
// port 80 again at once); invalid when the address cannot be had.
UniqueSocket ListenOn(const char* address, unsigned short port, int backlog);

class LoopbackServer {
public:
    // Runs for each accepted connection; the socket is closed after it returns.
    using Behaviour = std::function<void(LoopbackServer&, SOCKET)>;

    explicit LoopbackServer(Behaviour behaviour, const char* address = "127.0.0.1", unsigned short port = 80);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool IsListening() const { return listener_.IsValid(); }
    int Accepted() const { return accepted_.load(); }
    // Connections this server has closed itself; what its close sends has left by then.
    int Closed() const { return closed_.load(); }
    void AddRequest(const std::string& request);
    std::vector<std::string> Requests();

    // Reads until the blank line that ends a request, the peer's close or the time-out.
    static std::string ReadRequest(SOCKET client, int timeoutMs = 2000);
    static void SendAll(SOCKET client, const std::string& data);
    // True when the socket has something to read, or its peer closed, within the time-out.
    static bool Readable(SOCKET socket, int timeoutMs);

private:
    void Serve();

    Behaviour behaviour_;
    UniqueSocket listener_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> closed_{0};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Behaviours used by several test programs.
namespace behaviours {
// Captures the request and answers a short 200 response.
void CaptureAndAnswer(LoopbackServer& server, SOCKET client);
// Reads the request and answers, keeping nothing: for runs of many thousand probes.
void Answer(LoopbackServer& server, SOCKET client);
// Captures the request and then says nothing for 1.6 s, well past the probe's receive time-out.
void CaptureThenStaySilent(LoopbackServer& server, SOCKET client);

// What a server that answers late saw of one connection, in counter readings.
struct LateAnswerWatch {
    std::atomic<int64_t> requestAt{0};
    std::atomic<int64_t> closedAt{0}; // when the client's close arrived
    std::atomic<bool> answered{false};
};
// Reads the request, then answers after delayMs unless the client closes first.
LoopbackServer::Behaviour AnswerLateUnlessClosed(int delayMs, LateAnswerWatch& watch);
} // namespace behaviours

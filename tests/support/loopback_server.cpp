// One thread accepts and serves one connection at a time, in the order they come.
#include "tests/support/loopback_server.h"

#include <ws2tcpip.h>

#include "probe/counter_clock.h"

UniqueSocket ListenOn(const char* address, unsigned short port, int backlog)
{
    UniqueSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    BOOL reuse = TRUE;
    // Has to come before bind, which is when the option is looked at.
    setsockopt(s.Get(), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof(reuse));
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = inet_addr(address);
    // bind fails on an invalid socket too, so a failed socket() ends here without a check of its
    // own.
    if (bind(s.Get(), reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 || listen(s.Get(), backlog) != 0)
        return UniqueSocket();
    return s;
}

LoopbackServer::LoopbackServer(Behaviour behaviour, const char* address, unsigned short port)
    : behaviour_(std::move(behaviour)), listener_(ListenOn(address, port, 16))
{
    // Without a listener no thread starts, and the destructor then has nothing to join.
    if (listener_.IsValid())
        thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer()
{
    // An idle Serve sees the flag within about 20 ms, but a running behaviour is finished first.
    // The join must end before the members go, since the thread uses them.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void LoopbackServer::Serve()
{
    while (!stop_) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(listener_.Get(), &set);
        timeval tick = {0, 20000};
        if (select(0, &set, nullptr, nullptr, &tick) <= 0)
            continue;
        UniqueSocket client(accept(listener_.Get(), nullptr, nullptr));
        if (!client.IsValid())
            continue;
        ++accepted_;
        behaviour_(*this, client.Get());
        // Closed before it is counted, so a test that sees closed_ rise knows the close has been
        // made.
        client.Reset();
        ++closed_;
    }
}

void LoopbackServer::AddRequest(const std::string& request)
{
    // The serving thread adds while the test's thread reads, so both lock, and Requests hands out
    // a copy.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
}

std::vector<std::string> LoopbackServer::Requests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::string LoopbackServer::ReadRequest(SOCKET client, int timeoutMs)
{
    std::string request;
    // One deadline covers the whole request, not each recv. The signed difference survives the
    // tick counter's wrap: started at 0xFFFFFF00 with 2000 ms, the deadline is 1744, and at tick
    // 100 there are 1644 ms left.
    DWORD deadline = GetTickCount() + timeoutMs;
    // Searches all the text so far, so a blank line split between two reads is still found.
    while (request.find("\r\n\r\n") == std::string::npos) {
        int left = static_cast<int>(deadline - GetTickCount());
        if (left <= 0)
            break;
        if (!Readable(client, left))
            break;
        char buffer[4096];
        int count = recv(client, buffer, sizeof(buffer), 0);
        if (count <= 0)
            break;
        request.append(buffer, count);
    }
    // After a time-out or a close this is whatever had come, perhaps nothing.
    return request;
}

bool LoopbackServer::Readable(SOCKET socket, int timeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    // Whole seconds and the rest in microseconds: 1600 ms becomes {1, 600000}.
    timeval tv = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &tv) > 0;
}

void LoopbackServer::SendAll(SOCKET client, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, so the next turn goes on from there. A failure ends
        // it without telling the caller.
        int count = send(client, data.data() + sent, static_cast<int>(data.size() - sent), 0);
        if (count <= 0)
            return;
        sent += count;
    }
}

namespace behaviours {

void Answer(LoopbackServer&, SOCKET client)
{
    LoopbackServer::ReadRequest(client);
    LoopbackServer::SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
}

void CaptureAndAnswer(LoopbackServer& server, SOCKET client)
{
    server.AddRequest(LoopbackServer::ReadRequest(client));
    LoopbackServer::SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
}

void CaptureThenStaySilent(LoopbackServer& server, SOCKET client)
{
    server.AddRequest(LoopbackServer::ReadRequest(client));
    // Holds the only serving thread, so the next connection waits as well.
    Sleep(1600);
}

// The watch is kept by reference and must outlive the server.
LoopbackServer::Behaviour AnswerLateUnlessClosed(int delayMs, LateAnswerWatch& watch)
{
    return [delayMs, &watch](LoopbackServer& server, SOCKET client) {
        server.AddRequest(LoopbackServer::ReadRequest(client));
        watch.requestAt = ReadCounter();
        char byte;
        if (LoopbackServer::Readable(client, delayMs)) {
            // Bytes instead of a close leave closedAt at 0, and no answer is sent either way.
            if (recv(client, &byte, 1, 0) <= 0)
                watch.closedAt = ReadCounter();
            return;
        }
        // Set before sending, so a client holding the answer finds it true.
        watch.answered = true;
        LoopbackServer::SendAll(client, "HTTP/1.1 200 OK\r\n\r\n");
    };
}

} // namespace behaviours

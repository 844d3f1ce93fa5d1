// Listens with SO_REUSEADDR so that test after test can take port 80 again at once.
#include "tests/support/loopback_server.h"

#include <ws2tcpip.h>

LoopbackServer::LoopbackServer(Behaviour behaviour, const char* address, unsigned short port)
    : behaviour_(std::move(behaviour))
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL reuse = TRUE;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof(reuse));
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = inet_addr(address);
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 || listen(s, 16) != 0) {
        closesocket(s);
        return;
    }
    listener_ = s;
    thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ != INVALID_SOCKET)
        closesocket(listener_);
}

void LoopbackServer::Serve()
{
    while (!stop_) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(listener_, &set);
        timeval tick = {0, 20000};
        if (select(0, &set, nullptr, nullptr, &tick) <= 0)
            continue;
        SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        ++accepted_;
        behaviour_(*this, client);
        closesocket(client);
    }
}

void LoopbackServer::AddRequest(const std::string& request)
{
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
    DWORD deadline = GetTickCount() + timeoutMs;
    while (request.find("\r\n\r\n") == std::string::npos) {
        int left = static_cast<int>(deadline - GetTickCount());
        if (left <= 0)
            break;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(client, &set);
        timeval tv = {left / 1000, (left % 1000) * 1000};
        if (select(0, &set, nullptr, nullptr, &tv) <= 0)
            break;
        char buffer[4096];
        int count = recv(client, buffer, sizeof(buffer), 0);
        if (count <= 0)
            break;
        request.append(buffer, count);
    }
    return request;
}

void LoopbackServer::SendAll(SOCKET client, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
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
    Sleep(1600);
}

} // namespace behaviours

// The socket reports its network events to an event object (WSAEventSelect),
// and each wait is one WaitForMultipleObjects on the run's stop event and that
// event: it wakes the moment the socket is ready or the stop comes, where a
// select wait woke milliseconds late. Events are kept once recorded, because
// one report can carry several: the connect's report usually says writable too.
#include "probe/tcp_client.h"

#include <windows.h>

namespace {

constexpr long kEvents = FD_CONNECT | FD_WRITE | FD_READ | FD_CLOSE;

} // namespace

TcpClient::TcpClient(HANDLE stop)
    : stop_(stop), networkEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

bool TcpClient::WaitFor(SOCKET socket, long wanted, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    // The stop comes first: when both are signalled, the stop wins.
    const HANDLE handles[2] = {stop_, networkEvent_.Get()};
    const HANDLE* first = stop_ ? handles : handles + 1;
    const DWORD count = stop_ ? 2 : 1;
    // A stop that came before this step ends it too, ready socket or not.
    if (stop_ && WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0)
        return false;
    while ((seen_ & wanted) == 0) {
        DWORD left = INFINITE;
        if (timeoutMs != INFINITE) {
            ULONGLONG now = GetTickCount64();
            if (now >= deadline)
                return false;
            left = static_cast<DWORD>(deadline - now);
        }
        if (WaitForMultipleObjects(count, first, FALSE, left) != WAIT_OBJECT_0 + count - 1)
            return false;
        WSANETWORKEVENTS recorded;
        if (WSAEnumNetworkEvents(socket, networkEvent_.Get(), &recorded) != 0)
            return false;
        seen_ |= recorded.lNetworkEvents;
        if (recorded.lNetworkEvents & FD_CONNECT)
            connectError_ = recorded.iErrorCode[FD_CONNECT_BIT];
    }
    return true;
}

bool TcpClient::Connect(const Text& address, int port)
{
    if (address.size() > kMaxAddressLength || !networkEvent_.IsValid())
        return false;
    UniqueSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!s.IsValid())
        return false;
    ResetEvent(networkEvent_.Get());
    seen_ = 0;
    connectError_ = 0;
    if (WSAEventSelect(s.Get(), networkEvent_.Get(), kEvents) != 0)
        return false;
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<u_short>(port));
    // A text inet_addr rejects becomes INADDR_NONE, to which the connect fails.
    peer.sin_addr.s_addr = inet_addr(address.c_str());
    if (connect(s.Get(), reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0) {
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return false;
        if (!WaitFor(s.Get(), FD_CONNECT, INFINITE) || connectError_ != 0)
            return false;
    }
    socket_ = std::move(s);
    return true;
}

bool TcpClient::Send(const Text& data, int timeoutMs)
{
    // A peer that has closed counts as writable, as select has it: the send then says what happened.
    if (!socket_.IsValid() || !WaitFor(socket_.Get(), FD_WRITE | FD_CLOSE, static_cast<DWORD>(timeoutMs)))
        return false;
    return send(socket_.Get(), data.data(), static_cast<int>(data.size()), 0) != SOCKET_ERROR;
}

std::string TcpClient::Receive(int timeoutMs, bool& received)
{
    received = false;
    if (!socket_.IsValid())
        return std::string();
    // Allocated before the wait, so nothing but the read stands between the answer's arrival and the clock.
    std::string buffer(kReceiveBufferSize, '\0');
    if (!WaitFor(socket_.Get(), FD_READ | FD_CLOSE, static_cast<DWORD>(timeoutMs)))
        return std::string();
    int count = recv(socket_.Get(), &buffer[0], kReceiveBufferSize, 0);
    if (count <= 0)
        return std::string();
    buffer.resize(count);
    received = true;
    return buffer;
}

void TcpClient::Close()
{
    socket_.Reset();
}

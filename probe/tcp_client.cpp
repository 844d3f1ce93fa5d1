// The waits go through select so that a silent peer costs at most the time-out;
// connect itself stays blocking and ends when the platform gives up.
#include "probe/tcp_client.h"

namespace {

timeval ToTimeval(int timeoutMs)
{
    timeval tv;
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    return tv;
}

// True when the socket became ready within the time-out.
bool WaitReady(SOCKET s, bool forWrite, int timeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv = ToTimeval(timeoutMs);
    int ready = forWrite ? select(0, nullptr, &set, nullptr, &tv) : select(0, &set, nullptr, nullptr, &tv);
    return ready > 0;
}

} // namespace

bool TcpClient::Connect(const Text& address, int port)
{
    if (address.size() > kMaxAddressLength)
        return false;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return false;
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<u_short>(port));
    // A text inet_addr rejects becomes INADDR_NONE, to which the connect fails.
    peer.sin_addr.s_addr = inet_addr(address.c_str());
    if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0) {
        closesocket(s);
        return false;
    }
    Close();
    socket_ = s;
    return true;
}

bool TcpClient::Send(const Text& data, int timeoutMs)
{
    if (socket_ == INVALID_SOCKET || !WaitReady(socket_, true, timeoutMs))
        return false;
    return send(socket_, data.data(), static_cast<int>(data.size()), 0) != SOCKET_ERROR;
}

std::string TcpClient::Receive(int timeoutMs, bool& received)
{
    received = false;
    if (socket_ == INVALID_SOCKET)
        return std::string();
    // Allocated before the wait, so nothing but the read stands between the answer's arrival and the clock.
    std::string buffer(kReceiveBufferSize, '\0');
    if (!WaitReady(socket_, false, timeoutMs))
        return std::string();
    int count = recv(socket_, &buffer[0], kReceiveBufferSize, 0);
    if (count <= 0)
        return std::string();
    buffer.resize(count);
    received = true;
    return buffer;
}

void TcpClient::Close()
{
    if (socket_ != INVALID_SOCKET) {
        closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }
}

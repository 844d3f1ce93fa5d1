// A TCP client for one connection: connect, one send, one read. Every wait of
// it, the connect included, also ends at once when its stop event is signalled.
#pragma once

#include <winsock2.h>

#include <string>

#include "common/text.h"
#include "common/unique_handle.h"
#include "common/unique_socket.h"

class TcpClient {
public:
    // stop: an event whose signal ends any wait of this client (optional).
    explicit TcpClient(HANDLE stop = nullptr);
    virtual ~TcpClient() = default;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Virtual only so that a test can stand between the probe and a real
    // socket, to make one step meet what the platform cannot be made to do on cue.

    // Takes only a dotted IPv4 text: no name lookup is made. The connect has
    // no time-out of its own: it ends when the platform's attempt does.
    virtual bool Connect(const Text& address, int port);
    // One send, once the socket is writable within the time-out.
    virtual bool Send(const Text& data, int timeoutMs);
    // One read of at most kReceiveBufferSize bytes, once there is something to
    // read within the time-out; received says whether it delivered any.
    virtual std::string Receive(int timeoutMs, bool& received);
    virtual void Close();

    static constexpr int kReceiveBufferSize = 20480;
    static constexpr size_t kMaxAddressLength = 255;

private:
    // Waits until one of the wanted network events has been recorded. False on
    // the time-out, on the stop, or when the wait itself fails.
    bool WaitFor(SOCKET socket, long wanted, DWORD timeoutMs);

    HANDLE stop_;
    UniqueHandle networkEvent_;
    UniqueSocket socket_;
    long seen_ = 0;          // every network event recorded since the connect began
    int connectError_ = 0;   // the outcome FD_CONNECT reported
};

// A blocking TCP client for one connection: connect, one send, one read.
#pragma once

#include <winsock2.h>

#include <string>

#include "common/text.h"

class TcpClient {
public:
    TcpClient() = default;
    ~TcpClient() { Close(); }
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Takes only a dotted IPv4 text: no name lookup is made.
    bool Connect(const Text& address, int port);
    bool Send(const Text& data, int timeoutMs);
    // One read of at most kReceiveBufferSize bytes; received says whether it delivered any.
    std::string Receive(int timeoutMs, bool& received);
    void Close();

    static constexpr int kReceiveBufferSize = 20480;
    static constexpr size_t kMaxAddressLength = 255;

private:
    SOCKET socket_ = INVALID_SOCKET;
};

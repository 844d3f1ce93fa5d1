// Only socket calls and the counter readings stand inside the timed sections;
// every text is built outside them so the figures are the network's alone.
#include "probe/web_probe.h"

#include <windows.h>

#include "probe/probe_request.h"
#include "probe/result_line.h"
#include "probe/tcp_client.h"

namespace {

constexpr int kHttpPort = 80;
constexpr int kSendTimeoutMs = 500;
constexpr int kReceiveTimeoutMs = 1000;

} // namespace

int32_t ElapsedMilliseconds(uint32_t earlier, uint32_t later)
{
    return static_cast<int32_t>(later - earlier);
}

Text ProbeWebAccess(const Text& address)
{
    const Text& request = ProbeRequest();
    TcpClient client;

    uint32_t t0 = GetTickCount();
    if (!client.Connect(address, kHttpPort))
        return ConnectFailedLine();
    uint32_t t1 = GetTickCount();
    Text connectPart = ConnectPart(ElapsedMilliseconds(t0, t1));

    uint32_t t2 = GetTickCount();
    if (!client.Send(request, kSendTimeoutMs))
        return SendFailedLine(connectPart);
    bool received = false;
    size_t byteCount = client.Receive(kReceiveTimeoutMs, received).size();
    uint32_t t3 = GetTickCount();
    client.Close();
    if (!received)
        return ReceiveFailedLine(connectPart);
    return SuccessLine(connectPart, ElapsedMilliseconds(t2, t3), static_cast<int32_t>(byteCount));
}

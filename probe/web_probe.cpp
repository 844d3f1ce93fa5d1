// Only socket calls and the counter readings stand inside the timed sections;
// every text is built outside them so the figures are the network's alone.
#include "probe/web_probe.h"

#include "probe/counter_clock.h"
#include "probe/probe_request.h"
#include "probe/result_line.h"
#include "probe/tcp_client.h"

namespace {

constexpr int kHttpPort = 80;
constexpr int kSendTimeoutMs = 500;
constexpr int kReceiveTimeoutMs = 1000;

} // namespace

Text ProbeWebAccess(const Text& address, HANDLE stop)
{
    TcpClient client(stop);
    return ProbeWebAccess(client, address);
}

Text ProbeWebAccess(TcpClient& client, const Text& address)
{
    // Both are fetched before the first reading because their first call in the process does extra
    // work: building the text and asking for the frequency.
    const Text& request = ProbeRequest();
    const int64_t frequency = CounterFrequency();

    // Starts as kConnectFailed, so a failed connect returns it unchanged.
    ResultFields result;
    int64_t t0 = ReadCounter();
    if (!client.Connect(address, kHttpPort))
        return FormatResultLine(result);
    int64_t t1 = ReadCounter();
    result.connectMs = CounterMilliseconds(t0, t1, frequency);

    // A fresh reading keeps the conversion above out of the receive time, which covers the send as
    // well as the wait for the first read.
    int64_t t2 = ReadCounter();
    if (!client.Send(request, kSendTimeoutMs)) {
        result.kind = ResultFields::kSendFailed;
        return FormatResultLine(result);
    }
    bool received = false;
    size_t byteCount = client.Receive(kReceiveTimeoutMs, received).size();
    int64_t t3 = ReadCounter();
    client.Close();
    // A peer that closes without sending data also ends here; the connect time is still reported.
    if (!received) {
        result.kind = ResultFields::kReceiveFailed;
        return FormatResultLine(result);
    }
    result.kind = ResultFields::kSuccess;
    // At 10,000,000 units per second, a span of 315,000 gives 31 ms.
    result.receiveMs = CounterMilliseconds(t2, t3, frequency);
    result.bytes = static_cast<int32_t>(byteCount);
    return FormatResultLine(result);
}

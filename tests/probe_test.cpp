// The probe against small servers on 127.0.0.1:80 that misbehave on purpose.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "common/program_texts.h"
#include "probe/probe_request.h"
#include "probe/result_line.h"
#include "probe/counter_clock.h"
#include "probe/tcp_client.h"
#include "probe/web_probe.h"
#include "common/unique_handle.h"
#include "tests/support/full_queue.h"
#include "tests/support/loopback_server.h"

namespace {

const std::string kExpectedRequest =
    "GET /123 HTTP/1.1\r\n"
    "Accept: image/gif, image/jpeg, image/pjpeg, application/x-ms-application, application/xaml+xml, "
    "application/x-ms-xbap, application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n"
    "Accept-Language: zh-Hans-CN,zh-Hans;q=0.5\r\n"
    "Accept-Encoding: gzip, deflate\r\n"
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; WOW64; Trident/7.0; rv:11.0) like Gecko\r\n"
    "Host: www.baidu.com\r\n"
    "Connection: Keep-Alive\r\n"
    "Cache-Control: no-cache\r\n"
    "Cookie: BAIDUID=C0FFEE2B7D4A91E6058B3F7A2D6C4E19:FG=1\r\n"
    "\r\n";

// Splits a success line into its receive time and byte count; false when it is not one.
bool ParseSuccess(const std::string& line, int& receiveMs, int& bytes)
{
    size_t delay = line.find(texts::kReceiveDelay);
    size_t length = line.find(texts::kReceiveLength);
    if (line.rfind(texts::kConnectDelay, 0) != 0 || delay == std::string::npos || length == std::string::npos)
        return false;
    receiveMs = atoi(line.c_str() + delay + strlen(texts::kReceiveDelay));
    bytes = atoi(line.c_str() + length + strlen(texts::kReceiveLength));
    return true;
}

bool IsConnectPartThen(const std::string& line, const char* tail)
{
    return line.rfind(texts::kConnectDelay, 0) == 0 && line.size() > strlen(tail) &&
           line.compare(line.size() - strlen(tail), strlen(tail), tail) == 0;
}

} // namespace

TEST(ProbeRequest, IsTheExactBytes)
{
    EXPECT_EQ(ProbeRequest(), kExpectedRequest);
    EXPECT_EQ(ProbeRequest().size(), 492u + strlen(texts::kProbeHost));
    EXPECT_EQ(ProbeRequest().size(), 505u);
}

TEST(ResultLine, FormsAreByteExact)
{
    // The code page 936 bytes written out: 连接延时:12ms, then "   发送数据失败" or "   接收数据失败".
    const Text connect = ConnectPart(12);
    EXPECT_EQ(ConnectFailedLine(), "\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC");
    EXPECT_EQ(connect, "\xC1\xAC\xBD\xD3\xD1\xD3\xCA\xB1:12ms");
    EXPECT_EQ(SendFailedLine(connect),
              "\xC1\xAC\xBD\xD3\xD1\xD3\xCA\xB1:12ms   \xB7\xA2\xCB\xCD\xCA\xFD\xBE\xDD\xCA\xA7\xB0\xDC");
    EXPECT_EQ(ReceiveFailedLine(connect),
              "\xC1\xAC\xBD\xD3\xD1\xD3\xCA\xB1:12ms   \xBD\xD3\xCA\xD5\xCA\xFD\xBE\xDD\xCA\xA7\xB0\xDC");
    EXPECT_EQ(SuccessLine(ConnectPart(0), 31, 20480),
              std::string("连接延时:0ms   接收数据延时:31ms   接收数据长度:20480"));
    EXPECT_EQ(SuccessLine(ConnectPart(-3), 0, 1), std::string("连接延时:-3ms   接收数据延时:0ms   接收数据长度:1"));
}

TEST(CounterMilliseconds, TruncatesWholeMillisecondsTowardZero)
{
    const int64_t big = int64_t(1) << 60; // readings far from zero: only the span counts
    const struct {
        int64_t earlier, later, frequency;
        int32_t milliseconds;
    } cases[] = {
        {0, 0, 10000000, 0},
        {big, big + 9999, 10000000, 0},        // just under 1 ms at 10 MHz
        {big, big + 10000, 10000000, 1},       // exactly 1 ms
        {big, big + 19999, 10000000, 1},
        {5, 5 + 3579, 3579545, 0},             // 3.579545 MHz: 1 ms is 3579.545 units
        {5, 5 + 3580, 3579545, 1},
        {5, 5 + 3579545, 3579545, 1000},
        {5, 5 + 2 * 3579545 - 1, 3579545, 1999},
        {0, 300 * int64_t(1000000000) / 1000, 1000000000, 300},
        {0, int64_t(INT32_MAX) * 10000, 10000000, INT32_MAX},  // the largest span that fits
        {0, int64_t(INT32_MAX) * 10000 + 10000, 10000000, INT32_MAX},
        {0, int64_t(100) * 365 * 86400 * 1000000000, 1000000000, INT32_MAX}, // a century: no overflow
        {big, big - 9999, 10000000, 0},        // a span backwards also truncates toward zero
        {big, big - 10000, 10000000, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CounterMilliseconds(c.earlier, c.later, c.frequency), c.milliseconds)
            << c.earlier << " -> " << c.later << " at " << c.frequency << " Hz";
}

TEST(CounterMilliseconds, TheRealCounterAgreesWithASleep)
{
    const int64_t before = ReadCounter();
    Sleep(50);
    const int32_t elapsed = CounterMilliseconds(before, ReadCounter(), CounterFrequency());
    EXPECT_GE(elapsed, 49);
    EXPECT_LT(elapsed, 1000);
}

TEST(Probe, SendsExactlyTheRequestAndCountsTheFirstRead)
{
    LoopbackServer server(behaviours::CaptureAndAnswer);
    ASSERT_TRUE(server.IsListening());
    Text line = ProbeWebAccess("127.0.0.1");
    int receiveMs = -1, bytes = -1;
    ASSERT_TRUE(ParseSuccess(line, receiveMs, bytes)) << line;
    EXPECT_EQ(bytes, static_cast<int>(strlen("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")));
    EXPECT_GE(receiveMs, 0);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], kExpectedRequest);
}

TEST(Probe, NothingListeningIsAFailedConnect)
{
    EXPECT_EQ(ProbeWebAccess("127.0.0.1"), texts::kConnectFailed);
}

TEST(Probe, AddressesThatAreNotDottedIPv4NeverReachAServer)
{
    LoopbackServer server(behaviours::CaptureAndAnswer);
    ASSERT_TRUE(server.IsListening());
    for (const char* address : {texts::kProbeHost, "", "localhost", "999.1.1.1"})
        EXPECT_EQ(ProbeWebAccess(address), texts::kConnectFailed) << "address '" << address << "'";
    std::string tooLong(300, '1');
    EXPECT_EQ(ProbeWebAccess(tooLong), texts::kConnectFailed);
    EXPECT_EQ(server.Accepted(), 0);
}

namespace {

void AnswerAfter300Ms(LoopbackServer& server, SOCKET client)
{
    server.AddRequest(LoopbackServer::ReadRequest(client));
    Sleep(300);
    LoopbackServer::SendAll(client, "HTTP/1.1 200 OK\r\n\r\n");
}

void ResetAfterTheRequest(LoopbackServer& server, SOCKET client)
{
    server.AddRequest(LoopbackServer::ReadRequest(client));
    linger abort = {1, 0}; // a close with linger 0 sends RST instead of FIN
    setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof(abort));
}

// The answer is sent before the request arrives, so all of it waits at the first read.
void SixtyThousandBytesAtOnce(LoopbackServer& server, SOCKET client)
{
    LoopbackServer::SendAll(client, std::string(60000, 'x'));
    server.AddRequest(LoopbackServer::ReadRequest(client));
    Sleep(200);
}

} // namespace

TEST(Probe, OutcomesAgainstServersThatMisbehave)
{
    const struct {
        const char* name;
        LoopbackServer::Behaviour behaviour;
        int bytes;            // the byte count of a success line; -1: a receive failure
        int minMs, maxMs;     // bounds of the whole probe's duration
        int minReceiveMs;     // for a success, the least receive figure
    } cases[] = {
        {"answers at once", behaviours::CaptureAndAnswer, 38, 0, 500, 0},
        {"answers after 300 ms", AnswerAfter300Ms, 19, 300, 800, 300},
        {"stays silent", behaviours::CaptureThenStaySilent, -1, 950, 1500, 0},
        {"resets after the request", ResetAfterTheRequest, -1, 0, 900, 0},
        {"closes without data", [](LoopbackServer&, SOCKET) {}, -1, 0, 900, 0},
        {"sends 60000 bytes", SixtyThousandBytesAtOnce, 20480, 0, 900, 0},
    };
    for (const auto& c : cases) {
        LoopbackServer server(c.behaviour);
        ASSERT_TRUE(server.IsListening()) << c.name;
        const int64_t start = ReadCounter();
        const Text line = ProbeWebAccess("127.0.0.1");
        const int32_t elapsed = CounterMilliseconds(start, ReadCounter(), CounterFrequency());
        EXPECT_GE(elapsed, c.minMs) << c.name << ": " << line;
        EXPECT_LT(elapsed, c.maxMs) << c.name << ": " << line;
        int receiveMs = -1, bytes = -1;
        if (c.bytes < 0) {
            EXPECT_TRUE(IsConnectPartThen(line, texts::kReceiveFailed)) << c.name << ": " << line;
            continue;
        }
        ASSERT_TRUE(ParseSuccess(line, receiveMs, bytes)) << c.name << ": " << line;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_GE(receiveMs, c.minReceiveMs) << c.name;
        EXPECT_LE(receiveMs, elapsed) << c.name;
    }
}

TEST(Probe, AnswerInPiecesCountsOnlyTheFirstPiece)
{
    LoopbackServer server([](LoopbackServer& s, SOCKET client) {
        s.AddRequest(LoopbackServer::ReadRequest(client));
        LoopbackServer::SendAll(client, "HTTP/1.1 200 OK\r\n");
        Sleep(300);
        LoopbackServer::SendAll(client, "Content-Length: 5\r\n\r\nhello");
    });
    ASSERT_TRUE(server.IsListening());
    int receiveMs = 0, bytes = 0;
    Text line = ProbeWebAccess("127.0.0.1");
    ASSERT_TRUE(ParseSuccess(line, receiveMs, bytes)) << line;
    EXPECT_EQ(bytes, 17);
    EXPECT_LT(receiveMs, 300);
}

TEST(Probe, EveryProbeOpensItsOwnConnection)
{
    LoopbackServer server(behaviours::CaptureAndAnswer);
    ASSERT_TRUE(server.IsListening());
    for (int i = 0; i < 3; ++i) {
        int receiveMs = 0, bytes = 0;
        EXPECT_TRUE(ParseSuccess(ProbeWebAccess("127.0.0.1"), receiveMs, bytes));
    }
    EXPECT_EQ(server.Accepted(), 3);
    for (const std::string& request : server.Requests())
        EXPECT_EQ(request, kExpectedRequest);
}

namespace {

int32_t MsBetween(int64_t earlier, int64_t later)
{
    return CounterMilliseconds(earlier, later, CounterFrequency());
}


// Signals a stop event from another thread, a while after a condition holds,
// and notes the moment it did.
class StopLater {
public:
    StopLater(int delayMs, std::function<bool()> ready = [] { return true; })
        : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        thread_ = std::thread([this, delayMs, ready] {
            for (int i = 0; i < 1000 && !ready(); ++i)
                Sleep(5);
            Sleep(delayMs);
            signalledAt_ = ReadCounter();
            SetEvent(event_.Get());
        });
    }
    ~StopLater() { thread_.join(); }
    HANDLE Event() const { return event_.Get(); }
    int64_t SignalledAt() const { return signalledAt_; }

private:
    UniqueHandle event_;
    std::atomic<int64_t> signalledAt_{0};
    std::thread thread_;
};

} // namespace

TEST(ProbeStop, EndsAConnectThePlatformKeepsTryingAndNothingIsSentLater)
{
    FullQueueListener queue("127.0.0.6");
    ASSERT_TRUE(queue.IsReady());
    int64_t ended = 0;
    {
        StopLater stop(300);
        ProbeWebAccess("127.0.0.6", stop.Event());
        ended = ReadCounter();
        EXPECT_LT(MsBetween(stop.SignalledAt(), ended), 100) << "the probe outlived its stop";
        EXPECT_GE(MsBetween(stop.SignalledAt(), ended), 0) << "the probe ended before its stop";
    }
    const FullQueueListener::Late late = queue.FreeAndWatch();
    EXPECT_FALSE(late.connected) << "the stopped connect still completed";
    EXPECT_EQ(late.sent, "");
}

TEST(ProbeStop, ClosesTheConnectionAtOnceWhileTheAnswerIsAwaited)
{
    behaviours::LateAnswerWatch watch;
    LoopbackServer server(behaviours::AnswerLateUnlessClosed(800, watch));
    ASSERT_TRUE(server.IsListening());
    StopLater stop(200, [&] { return watch.requestAt != 0; });
    ProbeWebAccess("127.0.0.1", stop.Event());
    const int64_t ended = ReadCounter();
    for (int i = 0; i < 200 && watch.closedAt == 0; ++i)
        Sleep(5);
    ASSERT_NE(watch.closedAt, 0) << "the server never saw the connection close";
    EXPECT_LT(MsBetween(stop.SignalledAt(), watch.closedAt), 100);
    EXPECT_LT(MsBetween(stop.SignalledAt(), ended), 100);
    EXPECT_FALSE(watch.answered) << "the stopped probe waited for the answer";
}

namespace {

// A real client that holds its send back until the server has reset the
// connection: the platform sends the request at once otherwise, before any
// reset could arrive.
class SendAfterReset : public TcpClient {
public:
    explicit SendAfterReset(std::atomic<bool>& reset) : reset_(reset) {}
    bool Send(const Text& data, int timeoutMs) override
    {
        for (int i = 0; i < 400 && !reset_; ++i)
            Sleep(5);
        Sleep(100); // the reset itself still has to arrive
        return TcpClient::Send(data, timeoutMs);
    }

private:
    std::atomic<bool>& reset_;
};

} // namespace

TEST(Probe, APeerThatResetsBeforeTheRequestFailsTheSend)
{
    std::atomic<bool> reset{false};
    LoopbackServer server([&](LoopbackServer&, SOCKET client) {
        linger abort = {1, 0}; // the server's close, right after this, sends RST
        setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof(abort));
        reset = true;
    });
    ASSERT_TRUE(server.IsListening());
    SendAfterReset client(reset);
    const Text line = ProbeWebAccess(client, "127.0.0.1");
    EXPECT_TRUE(IsConnectPartThen(line, texts::kSendFailed)) << line;
    EXPECT_TRUE(reset);
}

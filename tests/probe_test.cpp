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

// A success line's receive time and byte count, read by the log's own reader; false when it is not one.
bool ParseSuccess(const std::string& line, int& receiveMs, int& bytes)
{
    ResultFields fields;
    if (!ParseResultLine(line, fields) || fields.kind != ResultFields::kSuccess)
        return false;
    receiveMs = fields.receiveMs;
    bytes = fields.bytes;
    return true;
}

// Whether a line is the connect part and then the given failure.
bool IsConnectPartThen(const std::string& line, ResultFields::Kind failure)
{
    ResultFields fields;
    return ParseResultLine(line, fields) && fields.kind == failure;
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
    // The code page 936 bytes written out: 连接失败; 连接延时:12ms, then "   发送数据失败" or
    // "   接收数据失败"; the success form. A failure's line carries none of the times it was not given.
    const struct {
        ResultFields fields;
        std::string line;
    } cases[] = {
        {{ResultFields::kConnectFailed, 12, 31, 38}, "\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC"},
        {{ResultFields::kSendFailed, 12, 31, 38},
         "\xC1\xAC\xBD\xD3\xD1\xD3\xCA\xB1:12ms   \xB7\xA2\xCB\xCD\xCA\xFD\xBE\xDD\xCA\xA7\xB0\xDC"},
        {{ResultFields::kReceiveFailed, 12, 31, 38},
         "\xC1\xAC\xBD\xD3\xD1\xD3\xCA\xB1:12ms   \xBD\xD3\xCA\xD5\xCA\xFD\xBE\xDD\xCA\xA7\xB0\xDC"},
        {{ResultFields::kSuccess, 0, 31, 20480}, "连接延时:0ms   接收数据延时:31ms   接收数据长度:20480"},
        {{ResultFields::kSuccess, -3, 0, 1}, "连接延时:-3ms   接收数据延时:0ms   接收数据长度:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatResultLine(c.fields), c.line) << c.fields.kind;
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

int32_t MsBetween(int64_t earlier, int64_t later)
{
    return CounterMilliseconds(earlier, later, CounterFrequency());
}

// A probe whose outcome is known at once ends within this; one that waits out
// its 1000 ms answer wait instead takes at least 2.5 times as long.
constexpr int kPromptMs = 400;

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

// The answer is sent before the request arrives, so all of it waits at the
// first read; the connection stays open until the client closes it.
void SixtyThousandBytesAtOnce(LoopbackServer& server, SOCKET client)
{
    LoopbackServer::SendAll(client, std::string(60000, 'x'));
    server.AddRequest(LoopbackServer::ReadRequest(client));
    LoopbackServer::Readable(client, 5000);
}

} // namespace

TEST(Probe, OutcomesAgainstServersThatMisbehave)
{
    const struct {
        const char* name;
        LoopbackServer::Behaviour behaviour;
        int bytes;        // the byte count of a success line; -1: a receive failure
        int atLeastMs;    // the least the whole probe can take: the server's own delay, or the answer wait
        bool prompt;      // the outcome is there at once, so the probe waits out no time-out
        int minReceiveMs; // for a success, the least receive figure
    } cases[] = {
        {"answers at once", behaviours::CaptureAndAnswer, 38, 0, true, 0},
        {"answers after 300 ms", AnswerAfter300Ms, 19, 300, false, 300},
        {"stays silent", behaviours::CaptureThenStaySilent, -1, 950, false, 0},
        {"resets after the request", ResetAfterTheRequest, -1, 0, true, 0},
        {"closes without data", [](LoopbackServer&, SOCKET) {}, -1, 0, true, 0},
        {"sends 60000 bytes", SixtyThousandBytesAtOnce, 20480, 0, true, 0},
    };
    for (const auto& c : cases) {
        LoopbackServer server(c.behaviour);
        ASSERT_TRUE(server.IsListening()) << c.name;
        const int64_t start = ReadCounter();
        const Text line = ProbeWebAccess("127.0.0.1");
        const int32_t elapsed = MsBetween(start, ReadCounter());
        EXPECT_GE(elapsed, c.atLeastMs) << c.name << ": " << line;
        if (c.prompt) {
            EXPECT_LT(elapsed, kPromptMs) << c.name << ": a time-out was waited out: " << line;
        }
        int receiveMs = -1, bytes = -1;
        if (c.bytes < 0) {
            EXPECT_TRUE(IsConnectPartThen(line, ResultFields::kReceiveFailed)) << c.name << ": " << line;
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
    // The rest is sent only once the client has closed: a client that read on
    // would wait out its answer wait for it.
    LoopbackServer server([](LoopbackServer& s, SOCKET client) {
        s.AddRequest(LoopbackServer::ReadRequest(client));
        LoopbackServer::SendAll(client, "HTTP/1.1 200 OK\r\n");
        LoopbackServer::Readable(client, 5000);
        LoopbackServer::SendAll(client, "Content-Length: 5\r\n\r\nhello");
    });
    ASSERT_TRUE(server.IsListening());
    int receiveMs = 0, bytes = 0;
    Text line = ProbeWebAccess("127.0.0.1");
    ASSERT_TRUE(ParseSuccess(line, receiveMs, bytes)) << line;
    EXPECT_EQ(bytes, 17);
    EXPECT_LT(receiveMs, kPromptMs);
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

// Stands in for the network: every step succeeds after a chosen time, and
// what the probe asked of each step is kept.
class ScriptedClient : public TcpClient {
public:
    ScriptedClient(DWORD connectMs, DWORD sendMs, DWORD receiveMs)
        : connectMs_(connectMs), sendMs_(sendMs), receiveMs_(receiveMs)
    {
    }
    bool Connect(const Text& address, int port) override
    {
        address_ = address;
        port_ = port;
        Sleep(connectMs_);
        return true;
    }
    bool Send(const Text& data, int timeoutMs) override
    {
        sent_ = data;
        sendTimeoutMs_ = timeoutMs;
        Sleep(sendMs_);
        return true;
    }
    std::string Receive(int timeoutMs, bool& received) override
    {
        receiveTimeoutMs_ = timeoutMs;
        Sleep(receiveMs_);
        received = true;
        return "HTTP";
    }
    void Close() override { ++closes_; }

    Text address_, sent_;
    int port_ = 0, sendTimeoutMs_ = 0, receiveTimeoutMs_ = 0, closes_ = 0;

private:
    DWORD connectMs_, sendMs_, receiveMs_;
};

} // namespace

TEST(ProbeContract, AsksForPort80AWriteWaitOf500MsAndAnAnswerWaitOf1000Ms)
{
    ScriptedClient client(0, 0, 0);
    const Text line = ProbeWebAccess(client, "10.0.0.1");
    EXPECT_EQ(client.address_, "10.0.0.1");
    EXPECT_EQ(client.port_, 80);
    EXPECT_EQ(client.sent_, kExpectedRequest);
    EXPECT_EQ(client.sendTimeoutMs_, 500);
    EXPECT_EQ(client.receiveTimeoutMs_, 1000);
    EXPECT_GE(client.closes_, 1);
    int receiveMs = -1, bytes = -1;
    ASSERT_TRUE(ParseSuccess(line, receiveMs, bytes)) << line;
    EXPECT_EQ(bytes, 4);
}

TEST(ProbeContract, TheConnectFigureEndsWhereTheReceiveFigureBegins)
{
    // Each bound below lies at half the fault of counting another step too (200 ms
    // a step), ten times what a step of none takes.
    const struct {
        DWORD connectMs, sendMs, receiveMs;
        int connectAtLeast, connectBelow, receiveAtLeast, receiveBelow;
    } cases[] = {
        {200, 0, 0, 195, INT32_MAX, 0, 100},  // the receive figure does not count the connect
        {0, 200, 200, 0, 100, 395, INT32_MAX}, // it counts the send and the read; the connect figure neither
    };
    for (const auto& c : cases) {
        ScriptedClient client(c.connectMs, c.sendMs, c.receiveMs);
        const Text line = ProbeWebAccess(client, "10.0.0.1");
        int receiveMs = -1, bytes = -1;
        ASSERT_TRUE(ParseSuccess(line, receiveMs, bytes)) << line;
        const int connectMs = atoi(line.c_str() + strlen(texts::kConnectDelay));
        const std::string row = std::to_string(c.connectMs) + "/" + std::to_string(c.sendMs) + "/" +
                                std::to_string(c.receiveMs) + " ms: " + line;
        EXPECT_GE(connectMs, c.connectAtLeast) << row;
        EXPECT_LT(connectMs, c.connectBelow) << row;
        EXPECT_GE(receiveMs, c.receiveAtLeast) << row;
        EXPECT_LT(receiveMs, c.receiveBelow) << row;
    }
}

TEST(TcpClientTimeOut, AReadWaitsOutItsWholeTimeOutAndThenEnds)
{
    // The server answers only long after ten times the time-out, so a client
    // that waited on past its time-out would read that answer.
    for (int timeoutMs : {250, 1000}) {
        behaviours::LateAnswerWatch watch;
        LoopbackServer server(behaviours::AnswerLateUnlessClosed(25 * timeoutMs, watch));
        ASSERT_TRUE(server.IsListening());
        TcpClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", 80));
        ASSERT_TRUE(client.Send(ProbeRequest(), 500));
        bool received = true;
        const int64_t start = ReadCounter();
        client.Receive(timeoutMs, received);
        const int32_t waited = MsBetween(start, ReadCounter());
        client.Close();
        EXPECT_FALSE(received) << timeoutMs;
        EXPECT_GE(waited, timeoutMs - 5) << "gave up before its time-out of " << timeoutMs << " ms";
        EXPECT_LT(waited, 10 * timeoutMs) << "waited on past its time-out of " << timeoutMs << " ms";
    }
}

namespace {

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

// Only a stop ends a connect to a full queue: without it, the connect lasts
// until the queue is freed after the check.
constexpr int kStoppedWithinMs = 2000;

} // namespace

TEST(ProbeStop, EndsAConnectThePlatformKeepsTryingAndNothingIsSentLater)
{
    FullQueueListener queue("127.0.0.6");
    ASSERT_TRUE(queue.IsReady());
    {
        StopLater stop(300);
        ProbeWebAccess("127.0.0.6", stop.Event());
        const int64_t ended = ReadCounter();
        EXPECT_LT(MsBetween(stop.SignalledAt(), ended), kStoppedWithinMs) << "the probe outlived its stop";
        EXPECT_GE(MsBetween(stop.SignalledAt(), ended), 0) << "the probe ended before its stop";
    }
    const FullQueueListener::Late late = queue.FreeAndWatch();
    EXPECT_FALSE(late.connected) << "the stopped connect still completed";
    EXPECT_EQ(late.sent, "");
}

TEST(ProbeStop, ClosesTheConnectionWhileTheAnswerIsAwaited)
{
    // The stop comes 200 ms after the request and the answer 800 ms after it:
    // a probe that waited on for the answer would have it sent.
    behaviours::LateAnswerWatch watch;
    LoopbackServer server(behaviours::AnswerLateUnlessClosed(800, watch));
    ASSERT_TRUE(server.IsListening());
    StopLater stop(200, [&] { return watch.requestAt != 0; });
    ProbeWebAccess("127.0.0.1", stop.Event());
    for (int i = 0; i < 1000 && watch.closedAt == 0 && !watch.answered; ++i)
        Sleep(5);
    EXPECT_NE(watch.closedAt, 0) << "the server never saw the connection close";
    EXPECT_FALSE(watch.answered) << "the stopped probe waited for the answer";
    EXPECT_GE(MsBetween(stop.SignalledAt(), watch.closedAt), 0) << "the connection closed before the stop";
}

namespace {

// A real client that holds its send back until the server has reset the
// connection: the platform sends the request at once otherwise, before any
// reset could arrive. A loopback reset has reached this end once the server's close returns.
class SendAfterReset : public TcpClient {
public:
    explicit SendAfterReset(const LoopbackServer& server) : server_(server) {}
    bool Send(const Text& data, int timeoutMs) override
    {
        for (int i = 0; i < 1000 && server_.Closed() == 0; ++i)
            Sleep(5);
        return TcpClient::Send(data, timeoutMs);
    }

private:
    const LoopbackServer& server_;
};

} // namespace

TEST(Probe, APeerThatResetsBeforeTheRequestFailsTheSend)
{
    LoopbackServer server([&](LoopbackServer&, SOCKET client) {
        linger abort = {1, 0}; // the server's close, right after this, sends RST
        setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof(abort));
    });
    ASSERT_TRUE(server.IsListening());
    SendAfterReset client(server);
    const Text line = ProbeWebAccess(client, "127.0.0.1");
    EXPECT_TRUE(IsConnectPartThen(line, ResultFields::kSendFailed)) << line;
    EXPECT_EQ(server.Closed(), 1);
}

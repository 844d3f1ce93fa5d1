// The probe against small servers on 127.0.0.1:80 that misbehave on purpose.
#include <gtest/gtest.h>

#include "common/texts.h"
#include "probe/probe_request.h"
#include "probe/result_line.h"
#include "probe/web_probe.h"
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
    const Text connect = ConnectPart(12);
    EXPECT_EQ(ConnectFailedLine(), "\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC");
    EXPECT_EQ(connect, std::string(texts::kConnectDelay) + "12ms");
    EXPECT_EQ(SendFailedLine(connect), connect + "   " + (texts::kSendFailed + 3));
    EXPECT_EQ(ReceiveFailedLine(connect), connect + texts::kReceiveFailed);
    EXPECT_EQ(SuccessLine(ConnectPart(0), 31, 20480),
              std::string("连接延时:0ms   接收数据延时:31ms   接收数据长度:20480"));
    EXPECT_EQ(SuccessLine(ConnectPart(-3), 0, 1), std::string("连接延时:-3ms   接收数据延时:0ms   接收数据长度:1"));
}

TEST(ElapsedMilliseconds, StaysTrueAcrossACounterWrap)
{
    const struct {
        uint32_t earlier, later;
        int32_t elapsed;
    } cases[] = {
        {1000, 1000, 0}, {1000, 1016, 16}, {0xFFFFFFF0u, 0x00000010u, 32}, {0xFFFFFFFFu, 0, 1}, {20, 10, -10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElapsedMilliseconds(c.earlier, c.later), c.elapsed) << c.earlier << " -> " << c.later;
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

TEST(Probe, SilentServerFailsTheReceiveAfterAboutOneSecond)
{
    LoopbackServer server(behaviours::CaptureThenStaySilent);
    ASSERT_TRUE(server.IsListening());
    DWORD start = GetTickCount();
    Text line = ProbeWebAccess("127.0.0.1");
    DWORD elapsed = GetTickCount() - start;
    EXPECT_TRUE(IsConnectPartThen(line, texts::kReceiveFailed)) << line;
    EXPECT_GE(elapsed, 950u);
    EXPECT_LT(elapsed, 1500u);
}

TEST(Probe, ServerThatClosesAtOnceFailsTheReceiveWithoutWaiting)
{
    LoopbackServer server([](LoopbackServer&, SOCKET) {});
    ASSERT_TRUE(server.IsListening());
    DWORD start = GetTickCount();
    Text line = ProbeWebAccess("127.0.0.1");
    DWORD elapsed = GetTickCount() - start;
    EXPECT_TRUE(IsConnectPartThen(line, texts::kReceiveFailed)) << line;
    EXPECT_LT(elapsed, 900u);
}

TEST(Probe, MoreThanOneReadHoldsCountsOneBuffer)
{
    // The answer is sent before the request arrives, so all of it waits at the first read.
    LoopbackServer server([](LoopbackServer& s, SOCKET client) {
        LoopbackServer::SendAll(client, std::string(65536, 'x'));
        s.AddRequest(LoopbackServer::ReadRequest(client));
        Sleep(200);
    });
    ASSERT_TRUE(server.IsListening());
    int receiveMs = 0, bytes = 0;
    Text line = ProbeWebAccess("127.0.0.1");
    ASSERT_TRUE(ParseSuccess(line, receiveMs, bytes)) << line;
    EXPECT_EQ(bytes, 20480);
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

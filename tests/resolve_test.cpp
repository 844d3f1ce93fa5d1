// Host resolution against the tests' own hosts file (bind-mounted over /etc/hosts).
#include <winsock2.h>

#include <gtest/gtest.h>

#include "common/unique_handle.h"
#include "probe/resolve.h"
#include "probe/stoppable_resolve.h"
#include "tests/support/late_dns.h"

TEST(DottedIPv4Text, WritesFourPlainNumbers)
{
    const struct {
        unsigned char bytes[4];
        const char* text;
    } cases[] = {
        {{10, 0, 0, 1}, "10.0.0.1"},
        {{0, 0, 0, 0}, "0.0.0.0"},
        {{255, 255, 255, 255}, "255.255.255.255"},
        {{192, 168, 1, 10}, "192.168.1.10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DottedIPv4Text(c.bytes), c.text);
}

TEST(ResolveHostToIPv4Text, AnswersFromTheNameService)
{
    const struct {
        const char* name;
        const char* address;
    } cases[] = {
        {"one.quorvex.test", "127.0.0.5"},
        {"multi.quorvex.test", "127.0.0.7"}, // the first of three, in the order the resolver gives
        {"ten.quorvex.test", "10.0.0.1"},
        {"www.baidu.com", "127.0.0.1"},
        {"127.0.0.9", "127.0.0.9"}, // a dotted text goes through like a name
        {"missing.quorvex.invalid", ""},
        {" one.quorvex.test", ""}, // spaces are not trimmed: the lookup sees them
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveHostToIPv4Text(c.name), c.address) << "name '" << c.name << "'";
}

TEST(ResolveHostToIPv4Text, LeavesTheProcessWideNetworkRunning)
{
    // Failed and successful lookups each balance their own start-up, so the
    // process's own start-up still stands afterwards and sockets still open.
    for (int i = 0; i < 3; ++i) {
        ResolveHostToIPv4Text("missing.quorvex.invalid");
        ResolveHostToIPv4Text("one.quorvex.test");
    }
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_NE(s, INVALID_SOCKET);
    closesocket(s);
}

TEST(ResolveUnlessStopped, ARunWithoutAStopEventStillResolves)
{
    // What a run gets when its stop event could not be made: no event at all.
    Text address;
    EXPECT_TRUE(ResolveUnlessStopped("one.quorvex.test", nullptr, address));
    EXPECT_EQ(address, "127.0.0.5");
}

TEST(ResolveUnlessStopped, AStopThatCameFirstSendsNoQuery)
{
    LateDns dns(0, {"127.0.0.6"});
    ASSERT_TRUE(dns.IsListening());
    UniqueHandle stop(CreateEventA(nullptr, TRUE, TRUE, nullptr));
    Text address = "untouched";
    EXPECT_FALSE(ResolveUnlessStopped("first.quorvex.test", stop.Get(), address));
    EXPECT_EQ(address, "untouched");
    // A lookup after it is answered; a query of the stopped call would have come before it.
    UniqueHandle notStopped(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(ResolveUnlessStopped("first.quorvex.test", notStopped.Get(), address));
    EXPECT_EQ(address, "127.0.0.6");
    EXPECT_EQ(dns.Queries(), 1) << "the stopped call asked the name server";
}

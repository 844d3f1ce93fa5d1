// Host resolution against the tests' own hosts file (bind-mounted over /etc/hosts).
#include <winsock2.h>

#include <gtest/gtest.h>

#include "probe/resolve.h"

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

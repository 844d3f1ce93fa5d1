// How late the platform wakes a wait for the first answer byte: the same
// request timed with a plain blocking recv and with select then recv, on the
// high-resolution counter. Prints the two means in milliseconds.
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>

#include "probe/probe_request.h"

namespace {

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

double TimeOneRequest(const char* address, bool withSelect)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(80);
    peer.sin_addr.s_addr = inet_addr(address);
    double elapsed = -1;
    if (connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)) == 0) {
        static char buffer[20480];
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        send(s, ProbeRequest().data(), static_cast<int>(ProbeRequest().size()), 0);
        if (withSelect) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(s, &set);
            timeval tv = {1, 0};
            select(0, &set, nullptr, nullptr, &tv);
        }
        if (recv(s, buffer, sizeof(buffer), 0) > 0) {
            QueryPerformanceCounter(&end);
            elapsed = Milliseconds(start, end);
        }
    }
    closesocket(s);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: wakeup_bench address count\n");
        return 2;
    }
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
    const int count = atoi(argv[2]);
    for (bool withSelect : {false, true}) {
        double total = 0;
        int done = 0;
        for (int i = 0; i < count; ++i) {
            double ms = TimeOneRequest(argv[1], withSelect);
            if (ms >= 0) {
                total += ms;
                ++done;
            }
        }
        printf("%s %.2f\n", withSelect ? "select" : "blocking", done ? total / done : -1.0);
    }
    WSACleanup();
    return 0;
}

// How late the platform wakes a wait for the first answer byte: the same
// request timed with a plain blocking recv, with select then recv, and with a
// wait on the socket's event object (WSAEventSelect, as the probe waits) then
// recv, on the high-resolution counter. Prints the three means in milliseconds.
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>

#include "common/network_session.h"
#include "probe/probe_request.h"

namespace {

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

enum class Wait { kBlocking, kSelect, kEvent };

void WaitForAnswer(SOCKET s, Wait wait, HANDLE event)
{
    if (wait == Wait::kSelect) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval tv = {1, 0};
        select(0, &set, nullptr, nullptr, &tv);
    } else if (wait == Wait::kEvent) {
        WaitForSingleObject(event, 1000);
    }
}

double TimeOneRequest(const char* address, Wait wait)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(80);
    peer.sin_addr.s_addr = inet_addr(address);
    double elapsed = -1;
    // The event is armed after the blocking connect, for the answer alone.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)) == 0 &&
        (wait != Wait::kEvent || WSAEventSelect(s, event, FD_READ | FD_CLOSE) == 0)) {
        static char buffer[20480];
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        send(s, ProbeRequest().data(), static_cast<int>(ProbeRequest().size()), 0);
        WaitForAnswer(s, wait, event);
        if (recv(s, buffer, sizeof(buffer), 0) > 0) {
            QueryPerformanceCounter(&end);
            elapsed = Milliseconds(start, end);
        }
    }
    closesocket(s);
    CloseHandle(event);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: wakeup_bench address count\n");
        return 2;
    }
    NetworkSession network(MAKEWORD(1, 1));
    const int count = atoi(argv[2]);
    const struct {
        Wait wait;
        const char* name;
    } kWaits[] = {{Wait::kBlocking, "blocking"}, {Wait::kSelect, "select"}, {Wait::kEvent, "event"}};
    for (const auto& w : kWaits) {
        double total = 0;
        int done = 0;
        for (int i = 0; i < count; ++i) {
            double ms = TimeOneRequest(argv[1], w.wait);
            if (ms >= 0) {
                total += ms;
                ++done;
            }
        }
        printf("%s %.2f\n", w.name, done ? total / done : -1.0);
    }
    return 0;
}

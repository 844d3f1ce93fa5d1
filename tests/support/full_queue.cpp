// listen with a backlog of 0 holds one connection in the queue; the test's own
// connection takes that place, and every connect after it waits.
#include "tests/support/full_queue.h"

#include "tests/support/loopback_server.h"

FullQueueListener::FullQueueListener(const char* address)
{
    UniqueSocket listener = ListenOn(address, 80, 0);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(80);
    local.sin_addr.s_addr = inet_addr(address);
    UniqueSocket filler(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!listener.IsValid() || connect(filler.Get(), reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0)
        return;
    listener_ = std::move(listener);
    filler_ = std::move(filler);
}

FullQueueListener::Late FullQueueListener::FreeAndWatch(int watchMs)
{
    if (LoopbackServer::Readable(listener_.Get(), 100))
        UniqueSocket filler(accept(listener_.Get(), nullptr, nullptr)); // the place the test held
    filler_.Reset();
    Late late;
    if (LoopbackServer::Readable(listener_.Get(), watchMs)) {
        UniqueSocket connection(accept(listener_.Get(), nullptr, nullptr));
        late.connected = connection.IsValid();
        late.sent = LoopbackServer::ReadRequest(connection.Get(), 500);
    }
    return late;
}

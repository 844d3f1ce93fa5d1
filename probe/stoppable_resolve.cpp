// The lookup's thread owns a share of what it reads and writes, so a caller
// that has walked away leaves nothing behind that the thread could still reach.
#include "probe/stoppable_resolve.h"

#include <memory>

#include "common/shared_thread.h"
#include "probe/resolve.h"

namespace {

struct Lookup {
    Text host;
    Text address; // written by the lookup's thread before it ends, read only after that
};

void LookUp(Lookup& lookup)
{
    lookup.address = ResolveHostToIPv4Text(lookup.host);
}

bool IsSignalled(HANDLE stop)
{
    return stop && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0;
}

} // namespace

bool ResolveUnlessStopped(const Text& host, HANDLE stop, Text& address)
{
    // A press that came before the thread would start sends no query at all.
    if (IsSignalled(stop))
        return false;
    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    UniqueHandle thread = StartSharingThread(lookup, LookUp);
    if (!thread.IsValid()) {
        // No thread to wait beside: the lookup is made here, and a stop is seen after it.
        const Text found = ResolveHostToIPv4Text(host);
        if (IsSignalled(stop))
            return false;
        address = found;
        return true;
    }
    if (!stop) {
        // A run whose stop event could not be made still runs: it waits for the lookup alone.
        WaitForSingleObject(thread.Get(), INFINITE);
    } else {
        // The stop comes first, so a stop and an answer at the same moment end the run.
        const HANDLE handles[2] = {stop, thread.Get()};
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return false;
    }
    address = lookup->address;
    return true;
}

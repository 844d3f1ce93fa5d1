// The lookup's thread owns a share of what it reads and writes, so a caller
// that has walked away leaves nothing behind that the thread could still reach.
#include "probe/stoppable_resolve.h"

#include <memory>

#include "common/unique_handle.h"
#include "probe/resolve.h"

namespace {

struct Lookup {
    Text host;
    Text address; // written by the lookup's thread before it ends, read only after that
};

DWORD WINAPI LookupMain(void* parameter)
{
    std::unique_ptr<std::shared_ptr<Lookup>> owned(static_cast<std::shared_ptr<Lookup>*>(parameter));
    Lookup& lookup = **owned;
    lookup.address = ResolveHostToIPv4Text(lookup.host);
    return 0;
}

} // namespace

bool ResolveUnlessStopped(const Text& host, HANDLE stop, Text& address)
{
    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    auto* parameter = new std::shared_ptr<Lookup>(lookup);
    UniqueHandle thread(CreateThread(nullptr, 0, LookupMain, parameter, 0, nullptr));
    if (!thread.IsValid()) {
        delete parameter;
        // No thread to wait beside: the lookup is made here, and a stop is seen after it.
        address = ResolveHostToIPv4Text(host);
        return WaitForSingleObject(stop, 0) != WAIT_OBJECT_0;
    }
    // The stop comes first, so a stop and an answer at the same moment end the run.
    const HANDLE handles[2] = {stop, thread.Get()};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
        return false;
    address = lookup->address;
    return true;
}

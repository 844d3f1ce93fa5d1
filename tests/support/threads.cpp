// A toolhelp snapshot; Wine lists the process's own threads the same way Windows does.
#include "tests/support/threads.h"

#include <windows.h>

#include <tlhelp32.h>

#include "common/unique_handle.h"

int ThreadCount()
{
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

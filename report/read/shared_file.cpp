// FILE_FLAG_SEQUENTIAL_SCAN: a log is read front to back, once.
#include "report/read/shared_file.h"

#include <algorithm>

UniqueHandle OpenShared(const std::wstring& path)
{
    return UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

bool SizeOf(const UniqueHandle& file, int64_t& size)
{
    LARGE_INTEGER large = {};
    if (!GetFileSizeEx(file.Get(), &large))
        return false;
    size = large.QuadPart;
    return true;
}

bool ReadAt(const UniqueHandle& file, int64_t offset, char* buffer, DWORD length, DWORD& got)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN) != 0 && ReadFile(file.Get(), buffer, length, &got, nullptr);
}

bool SharedFile::ReadAt(int64_t offset, char* buffer, uint32_t want, uint32_t& got)
{
    DWORD read = 0;
    const bool ok = ::ReadAt(file_, offset, buffer, want, read);
    got = read;
    return ok;
}

void SharedFile::Pause(int attempt)
{
    // The first few give the writer's thread its turn only; a move of a big log takes milliseconds.
    Sleep(attempt < 3 ? 0 : static_cast<DWORD>(std::min(attempt, 16)));
}

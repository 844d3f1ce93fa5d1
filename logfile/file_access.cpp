// 64-bit positions throughout, so files past 2 GiB are moved like any other.
#include "logfile/file_access.h"

bool Win32FileAccess::Position(int64_t& position)
{
    LARGE_INTEGER zero = {}, current;
    // A move by zero from the current place changes nothing and reports where the file pointer
    // stands.
    if (!SetFilePointerEx(file_, zero, &current, FILE_CURRENT))
        return false;
    position = current.QuadPart;
    return true;
}

bool Win32FileAccess::Length(int64_t& length)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_, &size))
        return false;
    length = size.QuadPart;
    return true;
}

bool Win32FileAccess::Seek(int64_t position)
{
    LARGE_INTEGER target;
    target.QuadPart = position;
    return SetFilePointerEx(file_, target, nullptr, FILE_BEGIN) != 0;
}

// A length past the present end extends the file.
bool Win32FileAccess::Truncate(int64_t length)
{
    return Seek(length) && SetEndOfFile(file_);
}

bool Win32FileAccess::ReadAt(int64_t offset, void* buffer, DWORD count)
{
    DWORD done = 0;
    // With 60 bytes left, asking for 100 succeeds in ReadFile but gives false here.
    return Seek(offset) && ReadFile(file_, buffer, count, &done, nullptr) && done == count;
}

bool Win32FileAccess::WriteAt(int64_t offset, const void* buffer, DWORD count)
{
    DWORD done = 0;
    // A partial write counts as failure, though its bytes may stay in the file.
    return Seek(offset) && WriteFile(file_, buffer, count, &done, nullptr) && done == count;
}

// The handful of positioned file operations a line insertion needs, behind an
// interface so a test can make any one of them fail part-way.
#pragma once

#include <windows.h>

#include <cstdint>

class FileAccess {
public:
    virtual ~FileAccess() = default;
    virtual bool Position(int64_t& position) = 0;
    virtual bool Length(int64_t& length) = 0;
    virtual bool Seek(int64_t position) = 0;
    virtual bool Truncate(int64_t length) = 0;
    // Both transfer exactly count bytes at an absolute offset, or fail.
    virtual bool ReadAt(int64_t offset, void* buffer, DWORD count) = 0;
    virtual bool WriteAt(int64_t offset, const void* buffer, DWORD count) = 0;
};

// An open Win32 file handle, not owned.
class Win32FileAccess : public FileAccess {
public:
    explicit Win32FileAccess(HANDLE file) : file_(file) {}
    bool Position(int64_t& position) override;
    bool Length(int64_t& length) override;
    bool Seek(int64_t position) override;
    bool Truncate(int64_t length) override;
    bool ReadAt(int64_t offset, void* buffer, DWORD count) override;
    bool WriteAt(int64_t offset, const void* buffer, DWORD count) override;

private:
    HANDLE file_;
};

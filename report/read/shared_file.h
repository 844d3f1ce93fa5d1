// The log's file opened as the program that may be writing it shares it:
// for reading only, sharing reading, writing and deletion.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "common/unique_handle.h"
#include "report/read/moving_log.h"

UniqueHandle OpenShared(const std::wstring& path);
bool SizeOf(const UniqueHandle& file, int64_t& size);
bool ReadAt(const UniqueHandle& file, int64_t offset, char* buffer, DWORD length, DWORD& got);

// The file as the part reader sees it: its handle, the system's reasons, and pauses that
// give way to the program moving its bytes, a little longer each time.
class SharedFile final : public MovingFile {
public:
    explicit SharedFile(const UniqueHandle& file) : file_(file) {}
    bool Length(int64_t& length) override { return SizeOf(file_, length); }
    bool ReadAt(int64_t offset, char* buffer, uint32_t want, uint32_t& got) override;
    unsigned long LastError() override { return GetLastError(); }
    void Pause(int attempt) override;

private:
    const UniqueHandle& file_;
};

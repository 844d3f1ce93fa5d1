// Written in 1 MiB blocks; the last block is cut to the size asked for.
#include "bench/log_like_file.h"

#include <windows.h>

#include <algorithm>

#include "common/unique_handle.h"

// Fills the file at path, replacing any earlier content, by writing one prebuilt block of log
// lines repeatedly; false means the open or a write failed, and a partial file may remain.
bool WriteLogLikeFile(const std::string& path, int64_t bytes)
{
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file.IsValid())
        return false;
    const std::string line = "2026年12月16日6时50分25秒   连接延时:0ms   接收数据延时:7ms   接收数据长度:40\r\n";
    std::string block;
    while (block.size() < (1 << 20))
        block += line;
    // The cut can fall inside a line, so a broken line may stand where two blocks meet.
    block.resize(1 << 20);
    for (int64_t done = 0; done < bytes; done += block.size()) {
        // For 2.5 MiB the counts are 1048576, 1048576 and 524288.
        DWORD count = static_cast<DWORD>(std::min<int64_t>(block.size(), bytes - done)), written = 0;
        if (!WriteFile(file.Get(), block.data(), count, &written, nullptr) || written != count)
            return false;
    }
    return true;
}

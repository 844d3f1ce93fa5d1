// Only the bytes there were at the opening are read: lines the program puts
// in front meanwhile move the rest, which is then read a second time at most
// in part, never past the size it had.
#include "report/log_reader.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "common/unique_handle.h"
#include "report/line_splitter.h"

namespace {

constexpr DWORD kBlock = 1 << 20;
// The head and the tail that EndTimes reads: many lines of the log each.
constexpr DWORD kEndWindow = 64 * 1024;

UniqueHandle OpenShared(const Text& path)
{
    return UniqueHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

bool SizeOf(const UniqueHandle& file, int64_t& size)
{
    LARGE_INTEGER large = {};
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &large))
        return false;
    size = large.QuadPart;
    return true;
}

// Every line to entry, everything else counted as skipped.
struct Reading {
    const std::function<void(const LogEntry&)>& entry;
    LogLineParser parser;
    LogEntry parsed{};
    int64_t skipped = 0;

    void Line(std::string_view text)
    {
        if (parser.Parse(text, parsed))
            entry(parsed);
        else
            ++skipped;
    }
    void Broken() { ++skipped; }
};

// The first or the last line of the log among whole lines, the first piece
// dropped when the window's edge may have cut it.
struct EndLine {
    bool first; // the first line of the log is wanted, else the last
    bool dropNext;
    LogLineParser parser;
    LogEntry parsed{};
    bool found = false;
    LocalDateTime when{};

    void Line(std::string_view text)
    {
        if (std::exchange(dropNext, false) || (first && found))
            return;
        if (parser.Parse(text, parsed)) {
            found = true;
            when = parsed.when;
        }
    }
    void Broken() { dropNext = false; }
};

bool ReadAt(const UniqueHandle& file, int64_t offset, char* buffer, DWORD length, DWORD& got)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN) && ReadFile(file.Get(), buffer, length, &got, nullptr);
}

} // namespace

ReadOutcome ReadLogFile(const Text& path, const std::function<void(const LogEntry&)>& entry,
                        const std::function<void(int64_t, int64_t)>& progress)
{
    ReadOutcome outcome;
    UniqueHandle file = OpenShared(path);
    if (!SizeOf(file, outcome.bytes))
        return outcome;
    outcome.opened = true;
    std::unique_ptr<char[]> block(new char[kBlock]);
    LineSplitter splitter;
    Reading reading{entry, {}};
    for (int64_t read = 0; read < outcome.bytes;) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<int64_t>(kBlock, outcome.bytes - read));
        if (!ReadFile(file.Get(), block.get(), want, &got, nullptr) || got == 0)
            break;
        read += got;
        splitter.Feed(block.get(), got, reading);
        if (progress)
            progress(read, outcome.bytes);
    }
    splitter.Finish(reading);
    outcome.skipped = reading.skipped;
    return outcome;
}

bool EndTimes(const Text& path, LocalDateTime& oldest, LocalDateTime& newest)
{
    UniqueHandle file = OpenShared(path);
    int64_t size = 0;
    if (!SizeOf(file, size))
        return false;
    const DWORD window = static_cast<DWORD>(std::min<int64_t>(kEndWindow, size));
    std::unique_ptr<char[]> buffer(new char[kEndWindow]);
    EndLine head{true, false, {}}, tail{false, window < size, {}};
    DWORD got = 0;
    LineSplitter splitter;
    if (ReadAt(file, 0, buffer.get(), window, got))
        splitter.Feed(buffer.get(), got, head);
    // What follows the last line end is never a whole line, so no Finish.
    LineSplitter tailSplitter;
    if (ReadAt(file, size - window, buffer.get(), window, got))
        tailSplitter.Feed(buffer.get(), got, tail);
    newest = head.when;
    oldest = tail.when;
    return head.found && tail.found;
}

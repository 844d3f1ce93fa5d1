// Only the bytes there were at the opening are read: lines the program puts
// in front meanwhile move the rest, which is then read a second time at most
// in part, never past the size it had.
#include "report/log_reader.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "common/unique_handle.h"
#include "report/line_splitter.h"

namespace {

// Small enough to stay in the processor's cache between the read and the parse.
constexpr DWORD kBlock = 256 * 1024;
// The head and the tail that EndTimes reads: many lines of the log each.
constexpr DWORD kEndWindow = 64 * 1024;
// A file of fewer bytes is read in one part: a second thread would not pay for itself.
constexpr int64_t kSplitFrom = int64_t(16) << 20;
// Where the second part may begin: the first new bucket within this window past the middle.
constexpr DWORD kSplitWindow = 1 << 20;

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

bool ReadAt(const UniqueHandle& file, int64_t offset, char* buffer, DWORD length, DWORD& got)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN) && ReadFile(file.Get(), buffer, length, &got, nullptr);
}

// Every line of the log to stats, everything else counted as skipped.
struct Reading {
    LogStats& stats;
    LogLineParser parser;
    LogEntry parsed{};
    int64_t skipped = 0;

    void Line(std::string_view text)
    {
        if (parser.Parse(text, parsed))
            stats.Add(parsed);
        else
            ++skipped;
    }
    void Broken() { ++skipped; }
};

// Reads [from, to) of a file of total bytes into stats; the bytes read go to
// read, shared with the other part's thread, and to progress. The skipped lines' count.
int64_t ReadPart(const UniqueHandle& file, int64_t from, int64_t to, int64_t total, LogStats& stats,
                 std::atomic<int64_t>& read, const std::function<void(int64_t, int64_t)>& progress)
{
    std::unique_ptr<char[]> block(new char[kBlock]);
    LineSplitter splitter;
    Reading reading{stats, {}};
    LARGE_INTEGER start;
    start.QuadPart = from;
    if (SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN)) {
        for (int64_t at = from; at < to;) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<int64_t>(kBlock, to - at));
            if (!ReadFile(file.Get(), block.get(), want, &got, nullptr) || got == 0)
                break;
            at += got;
            read += got;
            splitter.Feed(block.get(), got, reading);
            if (progress)
                progress(read.load(), total);
        }
    }
    splitter.Finish(reading);
    return reading.skipped;
}

// Where the second part may begin: the first line of the log, past the
// file's middle, whose bucket is not that of the line of the log before it.
struct SplitLine {
    const char* window;
    int64_t bucketSeconds;
    bool dropNext = true; // the first piece: the middle may have cut it
    LogLineParser parser;
    LogEntry entry{};
    bool seen = false;
    int64_t bucket = 0, at = 0;

    void Line(std::string_view text)
    {
        if (std::exchange(dropNext, false) || at != 0 || !parser.Parse(text, entry))
            return;
        const int64_t b = BucketStart(entry.seconds, bucketSeconds);
        if (seen && b != bucket)
            at = text.data() - window; // a view into the window: one block holds it all
        seen = true;
        bucket = b;
    }
    void Broken() { dropNext = false; }
};

// The offset of that line; 0 when there is none within the window.
int64_t SplitPoint(const UniqueHandle& file, int64_t size, int64_t bucketSeconds)
{
    const int64_t from = size / 2;
    std::unique_ptr<char[]> window(new char[kSplitWindow]);
    DWORD got = 0;
    if (!ReadAt(file, from, window.get(), kSplitWindow, got))
        return 0;
    SplitLine split{window.get(), bucketSeconds, true, {}};
    LineSplitter splitter;
    splitter.Feed(window.get(), got, split);
    return split.at == 0 ? 0 : from + split.at;
}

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

} // namespace

ReadOutcome ReadLogFile(const Text& path, LogStats& stats, const std::function<void(int64_t, int64_t)>& progress)
{
    ReadOutcome outcome;
    UniqueHandle file = OpenShared(path);
    if (!SizeOf(file, outcome.bytes))
        return outcome;
    outcome.opened = true;
    std::atomic<int64_t> read{0};
    const int64_t split = outcome.bytes >= kSplitFrom ? SplitPoint(file, outcome.bytes, stats.SplitSeconds()) : 0;
    UniqueHandle second = split > 0 ? OpenShared(path) : UniqueHandle();
    if (!second.IsValid()) {
        outcome.skipped = ReadPart(file, 0, outcome.bytes, outcome.bytes, stats, read, progress);
        return outcome;
    }
    LogStats older(stats.BucketSeconds());
    older.ContinueNewerPart();
    int64_t olderSkipped = 0;
    std::thread olderPart([&] { olderSkipped = ReadPart(second, split, outcome.bytes, outcome.bytes, older, read, nullptr); });
    // This thread reads the newer part and tells the progress of both.
    outcome.skipped = ReadPart(file, 0, split, outcome.bytes, stats, read, progress);
    olderPart.join();
    stats.Append(older);
    outcome.skipped += olderSkipped;
    return outcome;
}

bool EndTimes(const Text& path, LocalDateTime& oldest, LocalDateTime& newest, int64_t& bytes)
{
    UniqueHandle file = OpenShared(path);
    bytes = 0;
    if (!SizeOf(file, bytes))
        return false;
    const int64_t size = bytes;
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

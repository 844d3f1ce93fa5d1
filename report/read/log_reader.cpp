// Only the bytes there were at the opening are read: lines the program puts
// in front meanwhile move the rest, which is then read a second time at most
// in part, never past the size it had. A file that comes up short of that
// size was cut while it was read, and its figures would be part of a log.
#include "report/read/log_reader.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "common/unique_handle.h"
#include "report/read/record_splitter.h"

namespace {

// Small enough to stay in the processor's cache between the read and the parse.
constexpr DWORD kBlock = 256 * 1024;
// The head and the tail that EndTimes reads: many lines of the log each.
constexpr DWORD kEndWindow = 64 * 1024;
// A file of fewer bytes is read in one part: a second thread would not pay for itself.
constexpr int64_t kSplitFrom = int64_t(16) << 20;
// No part is smaller: each thread's start and join cost less than reading it.
constexpr int64_t kLeastPart = int64_t(8) << 20;
// Where a part may begin: the first line end within this window past its share's start.
constexpr DWORD kSplitWindow = 64 * 1024;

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

bool Seek(const UniqueHandle& file, int64_t offset)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN) != 0;
}

bool ReadAt(const UniqueHandle& file, int64_t offset, char* buffer, DWORD length, DWORD& got)
{
    return Seek(file, offset) && ReadFile(file.Get(), buffer, length, &got, nullptr);
}

// Every entry of the log to the sink, a block's at a time; everything else counted as skipped.
struct Reading {
    EntrySink& sink;
    LogRecordParser parser;
    std::vector<LogEntry> entries;
    int64_t skipped = 0;

    void Record(std::string_view text)
    {
        entries.emplace_back();
        if (!parser.Parse(text, entries.back())) {
            entries.pop_back();
            ++skipped;
        }
    }
    void Broken() { ++skipped; }
    void Hand()
    {
        sink.Add(entries.data(), entries.size());
        entries.clear();
    }
};

struct PartRead {
    bool whole = false;
    DWORD error = 0;
    int64_t skipped = 0;
};

// Reads [from, to) of a file of total bytes into sink; the bytes read go to
// read, shared with the other parts' threads, and to progress.
PartRead ReadPart(const UniqueHandle& file, int64_t from, int64_t to, int64_t total, EntrySink& sink,
                  std::atomic<int64_t>& read, const std::function<void(int64_t, int64_t)>& progress)
{
    PartRead part;
    std::unique_ptr<char[]> block(new char[kBlock]);
    RecordSplitter splitter;
    Reading reading{sink, {}, {}};
    // No record of the log is as short as 16 bytes, so a block's entries fit without a move.
    reading.entries.reserve(kBlock / 16);
    int64_t at = from;
    if (!Seek(file, from)) {
        part.error = GetLastError();
        return part;
    }
    while (at < to) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<int64_t>(kBlock, to - at));
        if (!ReadFile(file.Get(), block.get(), want, &got, nullptr)) {
            part.error = GetLastError();
            return part;
        }
        if (got == 0)
            return part; // the file is shorter than it was
        at += got;
        read += got;
        splitter.Feed(block.get(), got, reading);
        reading.Hand();
        if (progress)
            progress(read.load(), total);
    }
    splitter.Finish(reading);
    reading.Hand();
    part.whole = true;
    part.skipped = reading.skipped;
    return part;
}

// Where a part may begin: just past the first line end after from; 0 when
// the window holds none. The parts' figures join exactly wherever they meet.
int64_t SplitPoint(const UniqueHandle& file, int64_t from, int64_t size)
{
    std::unique_ptr<char[]> window(new char[kSplitWindow]);
    DWORD got = 0;
    if (!ReadAt(file, from, window.get(), kSplitWindow, got))
        return 0;
    const char* feed = FindLineFeed(window.get(), window.get() + got);
    return feed == nullptr || from + (feed - window.get()) + 1 >= size ? 0 : from + (feed - window.get()) + 1;
}

// The first or the last line of the log among whole lines, the first piece
// dropped when the window's edge may have cut it.
struct EndLine {
    bool first; // the first line of the log is wanted, else the last
    bool dropNext;
    LogRecordParser parser;
    LogEntry parsed{};
    bool found = false;
    int64_t seconds = 0;

    void Record(std::string_view text)
    {
        if (std::exchange(dropNext, false) || (first && found))
            return;
        if (parser.Parse(text, parsed)) {
            found = true;
            seconds = parsed.seconds;
        }
    }
    void Broken() { dropNext = false; }
};

// The outcome of the parts read: whole when each was, else the first that was not says why.
ReadOutcome Outcome(ReadOutcome outcome, const std::vector<PartRead>& parts)
{
    outcome.status = ReadOutcome::kWhole;
    outcome.parts = static_cast<int>(parts.size());
    for (const PartRead& part : parts) {
        outcome.skipped += part.skipped;
        if (!part.whole && outcome.status == ReadOutcome::kWhole) {
            outcome.status = ReadOutcome::kCutShort;
            outcome.error = part.error;
        }
    }
    return outcome;
}

// How many parts a file of size bytes is read in: one a core (two at least), none under kLeastPart.
int PartsFor(int64_t size, int asked)
{
    if (size < kSplitFrom)
        return 1;
    const int cores = asked > 0 ? asked : std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(cores, size / kLeastPart)));
}

} // namespace

ReadOutcome ReadLogFile(const std::wstring& path, EntrySink& sink, const std::function<void(int64_t, int64_t)>& progress,
                        int parts)
{
    ReadOutcome outcome;
    UniqueHandle file = OpenShared(path);
    if (!file.IsValid() || !SizeOf(file, outcome.bytes)) {
        outcome.error = GetLastError();
        return outcome;
    }
    // Where each part begins, newest first; a part whose window holds no line end joins the one before it.
    std::vector<int64_t> starts = {0};
    const int wanted = PartsFor(outcome.bytes, parts);
    for (int k = 1; k < wanted; ++k) {
        const int64_t at = SplitPoint(file, outcome.bytes * k / wanted, outcome.bytes);
        if (at > starts.back())
            starts.push_back(at);
    }
    starts.push_back(outcome.bytes);
    const size_t count = starts.size() - 1;
    // Each part further on its own handle, into a sink of its own, on a thread of its own.
    std::vector<UniqueHandle> handles(count);
    std::vector<std::unique_ptr<EntrySink>> sinks(count);
    for (size_t k = 1; k < count; ++k) {
        handles[k] = OpenShared(path);
        if (!handles[k].IsValid()) {
            outcome.error = GetLastError();
            return outcome;
        }
        sinks[k] = sink.ForPart();
    }
    std::atomic<int64_t> read{0};
    std::vector<PartRead> results(count);
    std::vector<std::thread> threads;
    for (size_t k = 1; k < count; ++k)
        threads.emplace_back([&, k] {
            results[k] = ReadPart(handles[k], starts[k], starts[k + 1], outcome.bytes, *sinks[k], read, nullptr);
        });
    // This thread reads the newest part and tells the progress of all.
    results[0] = ReadPart(file, 0, starts[1], outcome.bytes, sink, read, progress);
    for (std::thread& t : threads)
        t.join();
    // Each part joins the one before it in file order, so the newest holds them all.
    for (size_t k = 1; k < count; ++k)
        sink.JoinOlder(*sinks[k]);
    // The newest part may end first: the figure of all the parts is told once more at the end.
    if (progress && count > 1)
        progress(read.load(), outcome.bytes);
    return Outcome(outcome, results);
}

bool EndTimes(const std::wstring& path, int64_t& oldest, int64_t& newest, int64_t& bytes)
{
    UniqueHandle file = OpenShared(path);
    bytes = 0;
    if (!file.IsValid() || !SizeOf(file, bytes))
        return false;
    const int64_t size = bytes;
    const DWORD window = static_cast<DWORD>(std::min<int64_t>(kEndWindow, size));
    std::unique_ptr<char[]> buffer(new char[kEndWindow]);
    EndLine head{true, false, {}}, tail{false, window < size, {}};
    DWORD got = 0;
    RecordSplitter splitter;
    if (ReadAt(file, 0, buffer.get(), window, got))
        splitter.Feed(buffer.get(), got, head);
    // What follows the last line end is never a whole line, so no Finish.
    RecordSplitter tailSplitter;
    if (ReadAt(file, size - window, buffer.get(), window, got))
        tailSplitter.Feed(buffer.get(), got, tail);
    newest = head.seconds;
    oldest = tail.seconds;
    return head.found && tail.found;
}

// Only the lines there were at the opening are read: lines the program puts
// in front meanwhile move the rest, which each part follows (moving_log.h).
// A file that comes up short of that size was cut while it was read, and its
// figures would be part of a log.
#include "report/read/log_reader.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "common/helper_threads.h"
#include "common/unique_handle.h"
#include "report/read/moving_log.h"
#include "report/read/shared_file.h"
#include "report/read/record_splitter.h"

namespace {

// The head and the tail that EndTimes reads: many lines of the log each.
constexpr DWORD kEndWindow = 64 * 1024;
// A file of fewer bytes is read in one part: a second thread would not pay for itself.
constexpr int64_t kSplitFrom = int64_t(16) << 20;
// A log written to this lately (in 100 ns ticks) may be being written now: well past the program's
// longest interval between lines that a move could meet, a minute.
constexpr int64_t kLatelyTicks = int64_t(60) * 10000000;
// No part is smaller: each thread's start and join cost less than reading it.
constexpr int64_t kLeastPart = int64_t(8) << 20;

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
ReadOutcome Outcome(ReadOutcome outcome, const std::vector<MovingOutcome>& parts)
{
    outcome.status = ReadOutcome::kWhole;
    outcome.parts = static_cast<int>(parts.size());
    for (const MovingOutcome& part : parts) {
        outcome.skipped += part.skipped;
        outcome.reread += part.reread;
        if (part.status != MovingOutcome::kWhole && outcome.status == ReadOutcome::kWhole) {
            outcome.status = part.status == MovingOutcome::kUnsteady ? ReadOutcome::kChanged : ReadOutcome::kCutShort;
            outcome.error = part.error;
        }
    }
    return outcome;
}

// The cores to read on: one a core (two at least), or as many as asked.
int Cores(int asked)
{
    return asked > 0 ? asked : std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
}

// How many parts a file of size bytes is read in: one a core, none under kLeastPart.
int PartsFor(int64_t size, int asked)
{
    if (size < kSplitFrom)
        return 1;
    return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(Cores(asked), size / kLeastPart)));
}

// One log being read: where its parts begin, a handle and a result each, and
// the parts joined into its sink so far. A part's own sink is made as the
// part begins and freed once it is joined, so only the parts under way and
// those waiting on an earlier one hold a sink.
struct LogRead {
    EntrySink* sink = nullptr;
    ReadOutcome outcome;
    std::vector<int64_t> starts; // each part's start, newest first, then the file's end
    std::vector<MovingPart> parts;
    std::string head; // the first bytes the first part took
    std::vector<UniqueHandle> handles;
    std::vector<std::unique_ptr<EntrySink>> sinks; // the parts' after the first, which reads into sink
    std::vector<MovingOutcome> results;
    std::vector<bool> done;
    size_t joined = 1; // the parts in sink: the first ones
    std::atomic<int64_t> read{0};
    std::atomic<size_t> left{0}; // parts not yet done
    std::mutex lock;

    size_t Parts() const { return starts.size() - 1; }
    bool Opened() const { return !starts.empty(); }
};

// Written to within the last seconds, or at a time still to come: the program may be writing it now.
bool WrittenLately(const UniqueHandle& file)
{
    FILETIME written = {}, now = {};
    if (!GetFileTime(file.Get(), nullptr, nullptr, &written))
        return true;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) { return (static_cast<int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return ticks(now) - ticks(written) < kLatelyTicks;
}

// Opens the log and finds where its parts begin; false, with the system's reason, when it cannot be read.
bool OpenParts(LogRead& log, const std::wstring& path, int parts)
{
    UniqueHandle file = OpenShared(path);
    if (!file.IsValid() || !SizeOf(file, log.outcome.bytes)) {
        log.outcome.error = GetLastError();
        return false;
    }
    // Equal shares: each part takes the lines that begin in it.
    std::vector<int64_t> starts;
    const int wanted = PartsFor(log.outcome.bytes, parts);
    for (int k = 0; k <= wanted; ++k)
        starts.push_back(log.outcome.bytes * k / wanted);
    // Each part's mark, read while the file stands as it was measured.
    SharedFile shared(file);
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        log.parts.push_back({log.outcome.bytes, starts[k], starts[k + 1], k + 2 == starts.size(), {}, 0, {}, 0,
                             WrittenLately(file)});
        if (!MarkPart(shared, log.parts.back())) {
            log.outcome.error = GetLastError();
            return false;
        }
    }
    for (size_t k = 0; k + 1 < log.parts.size(); ++k) {
        log.parts[k].endMark = log.parts[k + 1].mark;
        log.parts[k].endMarkAt = log.parts[k + 1].markAt;
    }
    log.handles.push_back(std::move(file));
    // Each further part on its own handle, whose file pointer is its own.
    for (size_t k = 1; k + 1 < starts.size(); ++k) {
        log.handles.push_back(OpenShared(path));
        if (!log.handles.back().IsValid()) {
            log.outcome.error = GetLastError();
            log.handles.clear();
            return false;
        }
    }
    log.starts = std::move(starts);
    log.sinks.resize(log.Parts());
    log.results.resize(log.Parts());
    log.done.resize(log.Parts(), false);
    log.left = log.Parts();
    return true;
}

// Reads one part of a log and joins what can be joined: each part into the
// one before it in file order, as soon as both are done.
void ReadAndJoin(LogRead& log, size_t part, const std::function<void()>& tell)
{
    EntrySink* into = log.sink;
    if (part > 0) {
        log.sinks[part] = log.sink->ForPart();
        into = log.sinks[part].get();
    }
    SharedFile file(log.handles[part]);
    log.results[part] = ReadMovingPart(file, log.parts[part], *into, [&](int64_t bytes) {
        log.read += bytes;
        if (tell)
            tell();
    }, part == 0 ? &log.head : nullptr);
    std::lock_guard<std::mutex> hold(log.lock);
    log.done[part] = true;
    for (; log.done[0] && log.joined < log.Parts() && log.done[log.joined]; ++log.joined) {
        log.sink->JoinOlder(*log.sinks[log.joined]);
        log.sinks[log.joined].reset();
    }
    --log.left;
}

} // namespace

std::vector<ReadOutcome> ReadLogFiles(const std::vector<LogToRead>& logs,
                                      const std::function<void(size_t, int64_t, int64_t)>& progress, int parts,
                                      HelperThreads* helpers)
{
    std::vector<LogRead> reads(logs.size());
    // Every part of every log, in order: the workers take them one after another.
    std::vector<std::pair<size_t, size_t>> tasks;
    for (size_t i = 0; i < logs.size(); ++i) {
        reads[i].sink = logs[i].sink;
        if (OpenParts(reads[i], logs[i].path, parts))
            for (size_t k = 0; k < reads[i].Parts(); ++k)
                tasks.emplace_back(i, k);
    }
    // This thread tells the progress of one log at a time, in order, each to its whole once it is read.
    size_t told = 0;
    const auto tellUpTo = [&](size_t end) {
        for (; told < end; ++told)
            if (reads[told].Opened())
                progress(told, reads[told].read.load(), reads[told].outcome.bytes);
    };
    std::function<void()> tell;
    if (progress)
        tell = [&] {
            while (told < reads.size() && reads[told].left.load() == 0)
                tellUpTo(told + 1);
            if (told < reads.size() && reads[told].Opened())
                progress(told, reads[told].read.load(), reads[told].outcome.bytes);
        };
    std::atomic<size_t> next{0};
    const auto work = [&](const std::function<void()>& own) {
        for (size_t t; (t = next++) < tasks.size();)
            ReadAndJoin(reads[tasks[t].first], tasks[t].second, own);
    };
    std::vector<std::function<void()>> workers = {[&] { work(tell); }};
    for (size_t w = 1; w < std::min(tasks.size(), static_cast<size_t>(Cores(parts))); ++w)
        workers.push_back([&] { work(nullptr); });
    HelperThreads own;
    (helpers != nullptr ? *helpers : own).RunTogether(workers);
    if (progress)
        tellUpTo(reads.size());
    std::vector<ReadOutcome> outcomes;
    for (LogRead& read : reads) {
        outcomes.push_back(read.Opened() ? Outcome(read.outcome, read.results) : read.outcome);
        if (read.Opened()) {
            outcomes.back().head = read.head;
            outcomes.back().taken = read.read;
        }
    }
    return outcomes;
}

ReadOutcome ReadLogFile(const std::wstring& path, EntrySink& sink, const std::function<void(int64_t, int64_t)>& progress,
                        int parts)
{
    std::function<void(size_t, int64_t, int64_t)> told;
    if (progress)
        told = [&](size_t, int64_t read, int64_t total) { progress(read, total); };
    return ReadLogFiles({{path, &sink}}, told, parts).front();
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

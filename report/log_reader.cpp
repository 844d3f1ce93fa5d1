// The stamp's and the result line's forms are read back by the code that
// writes them (logfile/ and probe/), so the report cannot drift from them.
#include "report/log_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/unique_handle.h"

namespace {

constexpr DWORD kBlock = 1 << 20;
// Far longer than any line of the log: what runs on past it is skipped unread,
// so a file without line ends cannot make the reader hold it all.
constexpr size_t kLongestLine = 4096;
constexpr char kGap[] = "   ";

UniqueHandle OpenShared(const Text& path)
{
    return UniqueHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

} // namespace

bool ParseLogLine(std::string_view line, LogEntry& entry)
{
    const size_t stamp = ParseDateTime(line, entry.when);
    if (stamp == 0 || line.substr(stamp, 3) != kGap)
        return false;
    return ParseResultLine(line.substr(stamp + 3), entry.result);
}

int64_t SecondsOf(const LocalDateTime& when)
{
    // Days from the civil date (proleptic Gregorian), then the time of day.
    const int64_t y = when.year - (when.month <= 2);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (when.month + (when.month > 2 ? -3 : 9)) + 2) / 5 + when.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + when.hour * 3600 + when.minute * 60 + when.second;
}

ReadOutcome ReadLogFile(const Text& path, const std::function<void(const LogEntry&)>& entry,
                        const std::function<void(int64_t, int64_t)>& progress)
{
    ReadOutcome outcome;
    UniqueHandle file = OpenShared(path);
    LARGE_INTEGER size = {};
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size))
        return outcome;
    outcome.opened = true;
    outcome.bytes = size.QuadPart;
    std::unique_ptr<char[]> block(new char[kBlock]);
    Text pending;          // a line begun in one block and ended in the next
    bool overlong = false; // the line under way has run past kLongestLine
    int64_t read = 0;
    LogEntry parsed;
    // Only the bytes there were at the opening: lines the program puts in front meanwhile move the rest.
    while (read < outcome.bytes) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<int64_t>(kBlock, outcome.bytes - read));
        if (!ReadFile(file.Get(), block.get(), want, &got, nullptr) || got == 0)
            break;
        read += got;
        // A line within the block is read where it stands; only one that runs on into the next is copied.
        size_t from = 0;
        for (const char* end; (end = static_cast<const char*>(memchr(block.get() + from, '\n', got - from)));) {
            const size_t at = static_cast<size_t>(end - block.get());
            std::string_view line(block.get() + from, at - from + 1);
            if (overlong) {
                ++outcome.skipped;
                overlong = false;
                from = at + 1;
                continue;
            }
            if (!pending.empty()) {
                pending.append(line);
                line = pending;
            }
            from = at + 1;
            if (line.size() >= 2 && line[line.size() - 2] == '\r' && ParseLogLine(line.substr(0, line.size() - 2), parsed))
                entry(parsed);
            else
                ++outcome.skipped; // not a line of the log, or a line feed without its carriage return
            pending.clear();
        }
        pending.append(block.get() + from, std::min<size_t>(got - from, kLongestLine + 1));
        if (pending.size() > kLongestLine) {
            pending.clear();
            overlong = true;
        }
        if (progress)
            progress(read, outcome.bytes);
    }
    if (!pending.empty() || overlong)
        ++outcome.skipped; // the last line, cut short
    return outcome;
}

bool EndTimes(const Text& path, LocalDateTime& oldest, LocalDateTime& newest)
{
    UniqueHandle file = OpenShared(path);
    LARGE_INTEGER size = {};
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size))
        return false;
    // The head's and the tail's complete lines; a piece cut by the window's edge is dropped.
    auto linesAt = [&](int64_t offset, int64_t length, bool cutFront) {
        std::vector<Text> lines;
        Text text(static_cast<size_t>(length), '\0');
        LARGE_INTEGER at;
        at.QuadPart = offset;
        DWORD got = 0;
        if (!SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN) ||
            !ReadFile(file.Get(), &text[0], static_cast<DWORD>(length), &got, nullptr))
            return lines;
        text.resize(got);
        size_t begin = 0;
        for (size_t end; (end = text.find("\r\n", begin)) != Text::npos; begin = end + 2)
            lines.push_back(text.substr(begin, end - begin));
        // What follows the last CR LF is never a whole line; what precedes the first may be cut.
        if (cutFront && !lines.empty())
            lines.erase(lines.begin());
        return lines;
    };
    const int64_t window = std::min<int64_t>(64 * 1024, size.QuadPart);
    LogEntry entry;
    bool haveNewest = false, haveOldest = false;
    for (const Text& line : linesAt(0, window, false)) {
        if (ParseLogLine(line, entry)) {
            newest = entry.when;
            haveNewest = true;
            break;
        }
    }
    const std::vector<Text> tail = linesAt(size.QuadPart - window, window, window < size.QuadPart);
    for (auto line = tail.rbegin(); line != tail.rend(); ++line) {
        if (ParseLogLine(*line, entry)) {
            oldest = entry.when;
            haveOldest = true;
            break;
        }
    }
    return haveNewest && haveOldest;
}

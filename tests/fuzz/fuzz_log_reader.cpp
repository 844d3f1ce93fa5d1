// The line reader over arbitrary bytes in arbitrary blocks: the splitter
// against a plain split of the whole, the parser that remembers its date
// against a fresh one on every line, and the statistics fed what it reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "report/line_splitter.h"
#include "report/log_stats.h"

namespace {

struct Event {
    bool whole;
    std::string text;
    bool operator==(const Event& o) const { return whole == o.whole && text == o.text; }
};

struct Collect {
    std::vector<Event> events;
    void Line(std::string_view text) { events.push_back({true, std::string(text)}); }
    void Broken() { events.push_back({false, {}}); }
};

// The same rules, on the whole text at once.
std::vector<Event> Reference(std::string_view bytes)
{
    std::vector<Event> events;
    size_t from = 0;
    for (size_t feed; (feed = bytes.find('\n', from)) != std::string_view::npos; from = feed + 1) {
        const std::string_view line = bytes.substr(from, feed - from);
        if (line.size() > LineSplitter::kLongestLine || line.empty() || line.back() != '\r')
            events.push_back({false, {}});
        else
            events.push_back({true, std::string(line.substr(0, line.size() - 1))});
    }
    if (from < bytes.size())
        events.push_back({false, {}});
    return events;
}

bool Same(const LogEntry& a, const LogEntry& b)
{
    return a.seconds == b.seconds && FormatDateTime(a.when) == FormatDateTime(b.when) && a.result.kind == b.result.kind &&
           a.result.connectMs == b.result.connectMs && a.result.receiveMs == b.result.receiveMs &&
           a.result.bytes == b.result.bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the blocks' sizes, the rest is the file.
    const size_t block = 1 + (data[0] | (data[1] << 8)) % 300;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    LineSplitter splitter;
    Collect collect;
    for (size_t at = 0; at < bytes.size(); at += block)
        splitter.Feed(bytes.data() + at, std::min(block, bytes.size() - at), collect);
    splitter.Finish(collect);
    if (!(collect.events == Reference(bytes)))
        __builtin_trap();

    LogLineParser parser;
    LogStats stats(1 + data[0] % 120);
    for (const Event& e : collect.events) {
        if (!e.whole)
            continue;
        LogEntry remembered{}, fresh{};
        const bool a = parser.Parse(e.text, remembered), b = ParseLogLine(e.text, fresh);
        if (a != b || (a && !Same(remembered, fresh)))
            __builtin_trap();
        if (a)
            stats.Add(remembered);
    }
    stats.Finish();
    (void)stats.Connect().Percentile(0.99);
    (void)stats.Receive().Largest();
    return 0;
}

// The line reader over arbitrary bytes in arbitrary blocks: the splitter
// against a plain split of the whole, the parser that remembers its date
// against a fresh one on every line, and the statistics fed what it reads,
// in one pass and in two or three parts joined, which must agree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/rules.h"
#include "report/read/record_splitter.h"

namespace {

struct Event {
    bool whole;
    std::string text;
    bool operator==(const Event& o) const { return whole == o.whole && text == o.text; }
};

struct Collect {
    std::vector<Event> events;
    void Record(std::string_view text) { events.push_back({true, std::string(text)}); }
    void Broken() { events.push_back({false, {}}); }
};

// The same rules, on the whole text at once.
std::vector<Event> Reference(std::string_view bytes)
{
    std::vector<Event> events;
    size_t from = 0;
    for (size_t feed; (feed = bytes.find('\n', from)) != std::string_view::npos; from = feed + 1) {
        const std::string_view line = bytes.substr(from, feed - from);
        if (line.size() > RecordSplitter::kLongestRecord || line.empty() || line.back() != '\r')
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
    return a.seconds == b.seconds && a.result.kind == b.result.kind &&
           a.result.connectMs == b.result.connectMs && a.result.receiveMs == b.result.receiveMs &&
           a.result.bytes == b.result.bytes;
}

bool SameBuckets(const BucketList& a, const BucketList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].start != b[i].start || a[i].probes != b[i].probes || a[i].Failed() != b[i].Failed() ||
            a[i].connectMedian != b[i].connectMedian || a[i].connect90 != b[i].connect90 ||
            a[i].receiveMedian != b[i].receiveMedian || a[i].receive90 != b[i].receive90)
            return false;
    return true;
}

// The figures two ways of reading must agree on, buckets apart.
std::vector<int64_t> Summary(const LogStats& s)
{
    const LineCounts& c = s.Counts();
    std::vector<int64_t> out = {c.Probes(), c.Failed(), s.Connect().Percentile(0.9).value_or(-1),
                                s.Receive().Percentile(0.5).value_or(-1), s.Outages().Count(), s.Outages().Seconds(),
                                c.Jitter().value_or(-1)};
    for (const std::vector<Outage>* outages : {&s.Outages().Longest(), &s.Outages().Listed()})
        for (const Outage& o : *outages)
            out.insert(out.end(), {o.probes, o.from, o.to, o.until, o.steps});
    for (int h = 0; h < 24; ++h)
        out.push_back(s.Hours().Hour(h).probes);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the blocks' sizes, the rest is the file.
    const size_t block = 1 + (data[0] | (data[1] << 8)) % 300;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    RecordSplitter splitter;
    Collect collect;
    for (size_t at = 0; at < bytes.size(); at += block)
        splitter.Feed(bytes.data() + at, std::min(block, bytes.size() - at), collect);
    splitter.Finish(collect);
    if (!(collect.events == Reference(bytes)))
        __builtin_trap();

    LogRecordParser parser;
    std::vector<LogEntry> entries;
    for (const Event& e : collect.events) {
        if (!e.whole)
            continue;
        LogEntry remembered{}, fresh{};
        const bool a = parser.Parse(e.text, remembered), b = ParseLogRecord(e.text, fresh);
        if (a != b || (a && !Same(remembered, fresh)))
            __builtin_trap();
        if (a)
            entries.push_back(remembered);
    }
    // Two or three parts, split where the input's second byte says, each joining the one before it.
    const int64_t width = 1 + data[0] % 120;
    const size_t split = entries.empty() ? 0 : data[1] % (entries.size() + 1);
    const size_t second = data[1] & 0x80 ? split + (entries.size() - split) / 2 : entries.size();
    LogStats whole(width, kOutageSeconds), newer(width, kOutageSeconds), middle(width, kOutageSeconds), older(width, kOutageSeconds);
    for (size_t i = 0; i < entries.size(); ++i) {
        whole.Add(entries[i]);
        (i < split ? newer : i < second ? middle : older).Add(entries[i]);
    }
    whole.Finish();
    newer.JoinOlder(middle);
    newer.JoinOlder(older);
    newer.Finish();
    if (Summary(whole) != Summary(newer))
        __builtin_trap();
    for (size_t i = 0; i < whole.AllSeries().size(); ++i)
        if (!SameBuckets(whole.AllSeries()[i].Buckets(), newer.AllSeries()[i].Buckets()))
            __builtin_trap();
    return 0;
}

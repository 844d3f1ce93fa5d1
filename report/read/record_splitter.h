// Cuts bytes into the log's CR LF lines, fed one block at a time, so the full
// read and the look at the file's head and tail split lines the same way.
// A line that crosses a block's edge (between its CR and its LF too) comes out
// whole; memory stays bounded by the longest line kept. Knows no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>

// Sixteen bytes at a time. The 32-bit build is made for any x86 processor, so
// this is used only where the processor has SSE2 (every one since 2001).
__attribute__((target("sse2"))) inline const char* FindLineFeedSse2(const char* from, const char* end)
{
    const __m128i feeds = _mm_set1_epi8('\n');
    for (; end - from >= 16; from += 16) {
        const int mask = _mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), feeds));
        if (mask != 0)
            return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
    for (; from < end; ++from)
        if (*from == '\n')
            return from;
    return nullptr;
}
#endif

// The first '\n' in [from, end); nullptr when there is none.
inline const char* FindLineFeed(const char* from, const char* end)
{
#if defined(__i386__) || defined(__x86_64__)
    static const bool sse2 = __builtin_cpu_supports("sse2");
    if (sse2)
        return FindLineFeedSse2(from, end);
#endif
    // A machine word at a time.
    using Word = uintptr_t;
    constexpr Word kOnes = ~Word(0) / 255, kHighs = kOnes * 0x80, kFeeds = kOnes * '\n';
    for (; end - from >= static_cast<ptrdiff_t>(sizeof(Word)); from += sizeof(Word)) {
        Word word;
        std::memcpy(&word, from, sizeof(word));
        const Word x = word ^ kFeeds;
        if ((x - kOnes) & ~x & kHighs)
            break; // a zero byte in x: a line feed in this word
    }
    for (; from < end; ++from)
        if (*from == '\n')
            return from;
    return nullptr;
}

// A record is one line of the file's text (a "line" is a network line
// throughout the report). A sink has Record(std::string_view text) for a whole
// record, without its CR LF, and Broken() for anything else that ends: a line
// feed without its carriage return, a run longer than the longest record, the
// bytes after the last line end.
class RecordSplitter {
public:
    // Far longer than any line of the log: a run past it is skipped unread, so
    // a file without line ends cannot make the reader hold it all.
    static constexpr size_t kLongestRecord = 4096;

    template <typename Sink>
    void Feed(const char* data, size_t size, Sink& sink)
    {
        const char* from = data;
        const char* const end = data + size;
        for (const char* feed; (feed = FindLineFeed(from, end)) != nullptr; from = feed + 1) {
            const size_t length = static_cast<size_t>(feed - from);
            if (overlong_) {
                overlong_ = false;
                sink.Broken();
            } else if (!pending_.empty()) {
                if (pending_.size() + length > kLongestRecord) {
                    sink.Broken();
                } else {
                    pending_.append(from, length);
                    Deliver(pending_, sink);
                }
                pending_.clear();
            } else {
                Deliver(std::string_view(from, length), sink);
            }
        }
        if (overlong_ || from == end)
            return;
        const size_t rest = static_cast<size_t>(end - from);
        if (pending_.size() + rest > kLongestRecord) {
            pending_.clear();
            overlong_ = true;
        } else {
            pending_.append(from, rest);
        }
    }

    // The end of the bytes: a line begun and not ended is broken.
    template <typename Sink>
    void Finish(Sink& sink)
    {
        if (overlong_ || !pending_.empty())
            sink.Broken();
        overlong_ = false;
        pending_.clear();
    }

private:
    template <typename Sink>
    static void Deliver(std::string_view line, Sink& sink)
    {
        if (line.size() > kLongestRecord || line.empty() || line.back() != '\r')
            sink.Broken();
        else
            sink.Record(line.substr(0, line.size() - 1));
    }

    std::string pending_; // a line begun in one block, to be ended in a later one
    bool overlong_ = false; // the line under way has run past kLongestRecord and is dropped
};

// Where a byte stands now: where it stood at the opening, moved on by what the
// file grew since, and by any drift the bytes found again showed. The window
// read for a block reaches a little way to either side of that, for bytes
// that stand elsewhere while a move is under way.
#include "report/read/moving_log.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "logfile/insert_step.h"
#include "report/read/record_splitter.h"

namespace {

// Small enough to stay in the processor's cache between the read and the parse, large enough that the
// file's size, asked once a block, costs nothing beside it.
constexpr int64_t kBlock = 128 * 1024;
// The bytes a block is found again by: several lines of the log.
constexpr size_t kNeedle = kMarkBytes;
// How far to either side of their place those bytes are looked for: far more than a move in progress shifts them.
constexpr int64_t kSlack = 4 * 1024;
// Attempts at one block before the file is taken as rewritten: seconds of moves, at the pauses the caller makes.
constexpr int kMostAttempts = 500;
// A block with a line that does not parse is read again after at least this attempt's pause, so that a move
// under way has gone on in between.
constexpr int kConfirmAttempt = 5;
// The writer may stand between two steps of a move for as long as a busy machine keeps it from
// running: a line that doubled bytes may have made, where a step of the program's own stands, is taken
// as the log's only when it still reads so after the pauses up to this attempt, about a second (a
// writer ended within a move leaves it so for good); so is a record that does not parse while lines go in front.
constexpr int kStepConfirmAttempt = 70;
// A part's mark not found in this many attempts was read where a move stood at the opening: the part
// then begins where the file's growth says. Attempts that found it and waited on a move further on
// do not count: the mark stays the surer guide.
constexpr int kMarkAttempts = 50;

// One block's entries and skipped records, kept until the block is taken. A
// line the same as the one before it is what a move shows where the bytes it
// doubles are one line as long as the new one: the block is read once more.
struct Taking {
    LogRecordParser parser;
    std::vector<LogEntry> entries;
    int64_t skipped = 0;
    bool repeats = false; // looked for only while the file moves
    bool repeated = false;
    std::string last; // the record before

    void Record(std::string_view text)
    {
        if (repeats) {
            repeated = repeated || text == last;
            last.assign(text);
        }
        entries.emplace_back();
        if (!parser.Parse(text, entries.back())) {
            entries.pop_back();
            ++skipped;
        }
    }
    void Broken()
    {
        ++skipped;
        last.clear();
    }
};

int64_t Distance(int64_t a, int64_t b)
{
    return a > b ? a - b : b - a;
}

// The line of seen that begins at start, with its line feed; empty past the last line feed.
std::string_view LineAt(std::string_view seen, size_t start)
{
    const size_t feed = start < seen.size() ? seen.find('\n', start) : std::string_view::npos;
    return feed == std::string_view::npos ? std::string_view() : seen.substr(start, feed + 1 - start);
}

size_t CommonStart(std::string_view a, std::string_view b)
{
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

size_t CommonEnd(std::string_view a, std::string_view b)
{
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

// The start of the line that holds byte at.
size_t StartOfLine(std::string_view seen, size_t at)
{
    while (at > 0 && seen[at - 1] != '\n')
        --at;
    return at;
}

// A move that stands between two of its steps has the bytes just behind the
// step's source twice over, the new line's length of them, and reads the same
// twice. Where those bytes hold one line end, the line across the join is the
// start of the line after and the end of the line before, and may parse: a
// second that is not in the log, or one read twice. So a line that is nothing
// but those two, with up to kDoubledLines whole lines the same on both sides, is
// read again like a torn one. The lines looked at hold a byte of [from, to) of
// seen: the one a block's first bytes end was begun by the block before, which
// met the move elsewhere or not at all. A part's first block looks from its
// first line on: what stands in front is the part before's, or in front of a
// head read mid-move bytes twice over that are no line of the log.
constexpr int kDoubledLines = 2;

enum class Doubling { kNone, kMaybe, kAtAStep };

// Where seen stands in the file, and how long the file is: a move standing between two steps has its
// bytes twice over on both sides of a join that stands a whole number of steps from the file's end, or,
// after its last step, at the new line's length from the file's start. Lines of probes within one second
// often look made so, or are the same; at one of those places they seldom do.
struct InFile {
    int64_t begin = 0, length = 0;

    // A join in [from, to) of seen with the n bytes in front of it the same as the n behind it.
    bool JoinsAtAStep(std::string_view seen, size_t from, size_t to, size_t n, bool orAtTheHead) const
    {
        const int64_t step = static_cast<int64_t>(kInsertStep);
        const int64_t first = begin + static_cast<int64_t>(from);
        const int64_t joins[] = {first + ((length - first) % step + step) % step, orAtTheHead ? int64_t(n) : -1};
        for (const int64_t join : joins) {
            if (join < first || join >= begin + static_cast<int64_t>(to))
                continue;
            const size_t at = static_cast<size_t>(join - begin);
            if (at >= n && at + n <= seen.size() && seen.compare(at - n, n, seen.substr(at, n)) == 0)
                return true;
        }
        return false;
    }
};

// The bytes of the whole lines just in front of line h.
size_t WholeBytes(std::string_view seen, const std::vector<size_t>& starts, size_t h, size_t whole)
{
    size_t bytes = 0;
    for (size_t i = 1; i <= whole; ++i)
        bytes += LineAt(seen, starts[h - i]).size();
    return bytes;
}

// The fewest bytes a new line has: its time and fields, in any encoding the log is in.
constexpr size_t kLeastLine = 32;

// Where the new line is shorter than the line at a move's join, the bytes doubled lie within that
// line, from no further back than its start: the line neither parses nor looks made of its neighbours.
bool DoubledWithinALine(std::string_view seen, size_t from, size_t to, const InFile& file)
{
    const int64_t step = static_cast<int64_t>(kInsertStep);
    const int64_t first = file.begin + static_cast<int64_t>(from);
    const int64_t join = first + ((file.length - first) % step + step) % step;
    if (join >= file.begin + static_cast<int64_t>(to))
        return false;
    const size_t at = static_cast<size_t>(join - file.begin);
    const size_t start = StartOfLine(seen, at);
    for (size_t n = kLeastLine; n <= at - start && at + n <= seen.size(); ++n)
        if (seen.compare(at - n, n, seen.substr(at, n)) == 0)
            return true;
    return false;
}

Doubling SpanOfADoubling(std::string_view seen, size_t from, size_t to, const InFile& file)
{
    if (DoubledWithinALine(seen, from, to, file))
        return Doubling::kAtAStep;
    Doubling found = Doubling::kNone;
    // The lines beginning in [from, to), with kDoubledLines and one more on either side.
    std::vector<size_t> starts;
    const size_t first = StartOfLine(seen, from);
    for (size_t at = first; starts.size() <= kDoubledLines && at > 0;)
        starts.push_back(at = StartOfLine(seen, at - 1));
    std::reverse(starts.begin(), starts.end());
    const size_t checked = starts.size();
    int past = 0;
    for (size_t at = first; past <= kDoubledLines;) {
        const std::string_view line = LineAt(seen, at);
        if (line.empty())
            break;
        starts.push_back(at);
        past += at >= to;
        at += line.size();
    }
    for (size_t h = checked; h + 1 < starts.size() && starts[h] < to; ++h) {
        const std::string_view line = LineAt(seen, starts[h]);
        if (starts[h] + line.size() <= from)
            continue;
        // A line the same as the one before is the repeat the parse looks for; a step may stand within
        // the second where the bytes doubled begin the same as those in front of them, or within the
        // first where they end the same as those behind: lines that end alike, as every line of one
        // form does, read as the one line twice however far into the first the step stands.
        if (h > 0 && line == LineAt(seen, starts[h - 1]) &&
            file.JoinsAtAStep(seen, starts[h - 1], starts[h] + line.size(), line.size(), false))
            return Doubling::kAtAStep;
        for (size_t whole = 0; whole <= kDoubledLines && whole < h && h + whole + 1 < starts.size(); ++whole) {
            if (whole > 0 && LineAt(seen, starts[h - whole]) != LineAt(seen, starts[h + whole]))
                break;
            const std::string_view after = LineAt(seen, starts[h + whole + 1]);
            const std::string_view before = LineAt(seen, starts[h - whole - 1]);
            if (line != after && line != before && CommonStart(line, after) + CommonEnd(line, before) >= line.size()) {
                if (file.JoinsAtAStep(seen, starts[h], starts[h] + line.size(), line.size() + WholeBytes(seen, starts, h, whole), true))
                    return Doubling::kAtAStep;
                found = Doubling::kMaybe;
            }
        }
    }
    return found;
}

// [drop, end) of bytes without the room a line's insertion makes at the file's end before anything
// moves: zero bytes after the last line end, which no line of the log holds. The opening itself may
// have counted that room in the file's size.
size_t WithoutRoom(const char* bytes, size_t drop, size_t end)
{
    size_t at = end;
    while (at > drop && bytes[at - 1] == '\0')
        --at;
    return at == drop || bytes[at - 1] == '\n' ? at : end;
}

// A block's entries, kept from the sink until the next block finds the bytes it ended with. A step's
// write that the writer was kept from finishing has the pages it reached moved and the rest not yet,
// and its new line's length of bytes seen nowhere: where those fall on a line end, every record
// parses and the block reads the same twice, yet its last bytes are never found again once the step
// is done. The block is then read again from where it began.
struct Held {
    std::vector<LogEntry> entries;
    int64_t skipped = 0;
    int64_t bytes = 0;
    std::string first; // the first kMarkBytes of its lines
    bool any = false;
};

// Where the read stood before a block held was taken.
struct Place {
    RecordSplitter splitter;
    std::string tail, lastTaken;
    int64_t x = 0, drift = 0;
    bool dropping = false;
};

// The longest a new line is looked for by the bytes it doubles: far longer than any line of the log.
constexpr int64_t kLongestLine = 1024;

// Bytes [from, to) of the file, clipped to its length: from seen, read at begin, where it holds them,
// else read now.
bool BytesAt(MovingFile& file, std::string_view seen, int64_t begin, int64_t from, int64_t to, int64_t length,
             std::string& bytes)
{
    from = std::max<int64_t>(0, from);
    to = std::min(to, length);
    bytes.clear();
    if (from >= to)
        return true;
    if (from >= begin && to <= begin + static_cast<int64_t>(seen.size())) {
        bytes.assign(seen.substr(static_cast<size_t>(from - begin), static_cast<size_t>(to - from)));
        return true;
    }
    bytes.resize(static_cast<size_t>(to - from));
    uint32_t got = 0;
    if (!file.ReadAt(from, &bytes[0], static_cast<uint32_t>(bytes.size()), got))
        return false;
    bytes.resize(got);
    return true;
}

// The length n of bytes doubled at join, the n in front of it the same as the n behind it; at the
// head (join npos) the join stands n bytes in. 0 where none is, or where the n bytes in front of those
// are the same again: lines all alike, which show it everywhere.
size_t DoubledAt(std::string_view bytes, size_t join)
{
    for (size_t n = kLeastLine; n <= static_cast<size_t>(kLongestLine); ++n) {
        const size_t at = join == std::string_view::npos ? n : join;
        if (at < n || at + n > bytes.size())
            break;
        if (bytes.compare(at - n, n, bytes.substr(at, n)) == 0)
            return at >= 2 * n && bytes.compare(at - 2 * n, n, bytes.substr(at - n, n)) == 0 ? 0 : n;
    }
    return 0;
}

// A step's write that the writer was kept from finishing has the pages it reached moved and the rest
// not yet, and the new line's length of bytes between them seen nowhere: where those are whole lines,
// or a line's start and another's end that parse as one, nothing in the block tells. The step's own
// ends do: its near end has the bytes in front of its source doubled, as once the step is done, while
// its far end stands as before it began, the room at the file's end or the step before's doubling.
// Between steps only one of them shows so. Looked at for the steps whose bytes [begin, begin + seen's
// size) may hold, between the block's two reads: those read the same only while the writer stood still.
bool WithinAStep(MovingFile& file, std::string_view seen, int64_t begin, int64_t length, bool& within)
{
    const int64_t step = static_cast<int64_t>(kInsertStep);
    const int64_t end = begin + static_cast<int64_t>(seen.size());
    within = false;
    std::string bytes;
    for (int64_t far = length - std::max<int64_t>(0, (length - end) / step) * step; far > begin; far -= step) {
        // The last step's source begins at the head: its near end stands the new line's length in.
        const int64_t near = far - step, from = near <= 0 ? 0 : near - 2 * kLongestLine;
        if (!BytesAt(file, seen, begin, from, near <= 0 ? 3 * kLongestLine : near + kLongestLine, length, bytes))
            return false;
        const size_t n = DoubledAt(bytes, near <= 0 ? std::string_view::npos : static_cast<size_t>(near - from));
        if (n == 0)
            continue;
        const int64_t doubled = static_cast<int64_t>(n);
        if (!BytesAt(file, seen, begin, far - doubled, far + doubled, length, bytes))
            return false;
        within = far == length ? bytes.size() == n && bytes.find_first_not_of('\0') == std::string::npos
                               : bytes.size() == 2 * n && bytes.compare(0, n, bytes, n, n) == 0;
        if (within)
            return true;
    }
    return true;
}

MovingOutcome Failed(MovingFile& file, MovingOutcome outcome)
{
    outcome.status = MovingOutcome::kFailed;
    outcome.error = file.LastError();
    return outcome;
}

} // namespace

size_t FindNearest(std::string_view seen, std::string_view needle, size_t spot)
{
    if (spot + needle.size() <= seen.size() && seen.compare(spot, needle.size(), needle) == 0)
        return spot;
    size_t best = std::string_view::npos;
    for (size_t at = seen.find(needle); at != std::string_view::npos; at = seen.find(needle, at + 1))
        if (best == std::string_view::npos || Distance(int64_t(at), int64_t(spot)) < Distance(int64_t(best), int64_t(spot)))
            best = at;
    return best;
}

bool MarkPart(MovingFile& file, MovingPart& part)
{
    const int64_t from = part.from == 0 ? 0 : std::max<int64_t>(0, part.from - int64_t(kMarkBytes));
    const int64_t to = std::min<int64_t>(part.size, part.from == 0 ? int64_t(kMarkBytes) : part.from);
    part.mark.resize(static_cast<size_t>(std::max<int64_t>(0, to - from)));
    part.markAt = static_cast<size_t>(part.from - from);
    uint32_t got = 0;
    if (!part.mark.empty() && !file.ReadAt(from, &part.mark[0], static_cast<uint32_t>(part.mark.size()), got))
        return false;
    part.mark.resize(got);
    return true;
}

MovingOutcome ReadMovingPart(MovingFile& file, const MovingPart& part, EntrySink& sink,
                             const std::function<void(int64_t)>& taken, std::string* kept)
{
    MovingOutcome outcome;
    const int64_t windowSize = static_cast<int64_t>(kNeedle) + 2 * kSlack + kBlock;
    std::unique_ptr<char[]> window(new char[static_cast<size_t>(windowSize)]);
    RecordSplitter splitter;
    Taking taking;
    std::string tail;     // the last bytes taken, up to kNeedle of them
    std::string unparsed; // a block with a line that does not parse, as it read last
    int unparsedFrom = 0; // the attempt it first read so at
    int64_t x = part.from; // the next byte wanted, as the file stood at the opening
    int64_t drift = 0;
    bool started = false;
    bool dropping = false; // the part begins within a line, which is the part before's
    std::string lastTaken; // the last record of the blocks taken
    std::string again;     // the block read a second time
    int64_t known = -1; // the size asked after the block before, when no pause came since
    int markMisses = 0;
    Held held;
    Place heldFrom;
    int64_t readAgainFrom = -1; // the start of the block last read again, which is not read again twice
    const auto hand = [&] {
        if (!held.any)
            return;
        sink.Add(held.entries.data(), held.entries.size());
        outcome.skipped += held.skipped;
        if (taken)
            taken(held.bytes);
        if (kept != nullptr && kept->size() < kMarkBytes)
            kept->append(held.first, 0, kMarkBytes - kept->size());
        held.any = false;
    };
    for (int attempt = 0;; ++attempt) {
        if (attempt > kMostAttempts) {
            hand();
            outcome.status = MovingOutcome::kUnsteady;
            return outcome;
        }
        if (attempt > 0)
            file.Pause(attempt);
        int64_t length = known;
        if (length < 0 && !file.Length(length))
            return hand(), Failed(file, outcome);
        known = -1;
        if (length < part.size) {
            hand();
            outcome.status = MovingOutcome::kCut;
            return outcome;
        }
        const bool marked = !started && !part.mark.empty() && markMisses < kMarkAttempts;
        const int64_t expected = x + (length - part.size) + drift;
        const int64_t lead =
            started ? static_cast<int64_t>(tail.size()) + kSlack : (marked ? int64_t(part.markAt) + kSlack : 1);
        const int64_t begin = std::max<int64_t>(0, expected - lead);
        int64_t want = expected - begin + kBlock + kSlack;
        if (!part.last) // no further than the next part's mark can stand: a head in front of a known place is short
            want = std::min(want, expected - begin + std::max<int64_t>(0, part.to - x) + 2 * kSlack +
                                      static_cast<int64_t>(part.endMark.size()));
        uint32_t got = 0;
        if (!file.ReadAt(begin, window.get(), static_cast<uint32_t>(want), got))
            return hand(), Failed(file, outcome);
        bool withinAStep = false;
        if (part.live || length != part.size || drift != 0) {
            if (!WithinAStep(file, std::string_view(window.get(), got), begin, length, withinAStep))
                return hand(), Failed(file, outcome);
            again.resize(got);
            uint32_t twice = 0;
            if (!file.ReadAt(begin, &again[0], got, twice))
                return hand(), Failed(file, outcome);
            if (twice != got || std::memcmp(again.data(), window.get(), got) != 0) {
                ++outcome.reread;
                continue;
            }
        }
        int64_t after = 0;
        if (!file.Length(after))
            return hand(), Failed(file, outcome);
        if (after != length) { // a line was begun under the read
            ++outcome.reread;
            continue;
        }
        const std::string_view seen(window.get(), got);
        size_t at = static_cast<size_t>(std::min<int64_t>(expected - begin, got));
        if (started) {
            const int64_t near = std::max<int64_t>(0, expected - begin - static_cast<int64_t>(tail.size()));
            const size_t found = FindNearest(seen, tail, static_cast<size_t>(near));
            if (found == std::string_view::npos) {
                // Not found for as long as a busy machine keeps the writer within a step: the block held
                // ended in bytes a step's write left half done. The part's first block is never read
                // again, as its start is found by the mark, which the file's own rewriting may lose.
                if (held.any && attempt >= kStepConfirmAttempt && heldFrom.x != readAgainFrom) {
                    readAgainFrom = heldFrom.x;
                    splitter = heldFrom.splitter;
                    tail = heldFrom.tail;
                    lastTaken = heldFrom.lastTaken;
                    x = heldFrom.x;
                    drift = heldFrom.drift;
                    dropping = heldFrom.dropping;
                    unparsed.clear();
                    held.any = false;
                }
                ++outcome.reread;
                continue;
            }
            at = found + tail.size();
        } else {
            if (marked) {
                const int64_t near = std::max<int64_t>(0, expected - begin - static_cast<int64_t>(part.markAt));
                const size_t found = FindNearest(seen, part.mark, static_cast<size_t>(near));
                if (found == std::string_view::npos) {
                    ++markMisses;
                    ++outcome.reread;
                    continue;
                }
                at = found + part.markAt;
            } else if (part.from == 0) {
                // A head mark never found was read across a move's last step or its new line: its
                // first line was one of the log's either way, a whole line where it stands now.
                const size_t feed = part.mark.find('\n');
                const size_t found = feed == std::string::npos
                                         ? std::string_view::npos
                                         : FindNearest(seen, std::string_view(part.mark).substr(0, feed + 1), at);
                if (found != std::string_view::npos)
                    at = found;
            }
            const bool lineStart = begin + static_cast<int64_t>(at) == 0 || (at > 0 && window[at - 1] == '\n');
            // The part before takes a line the part's start is within; a head found by no line of its
            // mark begins where the growth says, within a line whose start it cannot know.
            dropping = part.from > 0 ? at == 0 || window[at - 1] != '\n' : !marked && !lineStart;
        }
        const int64_t movedBy = static_cast<int64_t>(begin) + static_cast<int64_t>(at) - expected;
        // Lines only ever go in front: the part's bytes end where the file ended at the opening, and
        // anything past that is room made at the end for a line whose move has not yet reached it.
        const int64_t left = part.size - x;
        size_t count = static_cast<size_t>(std::min<int64_t>({int64_t(got - at), kBlock, std::max<int64_t>(0, left)}));
        const char* bytes = window.get() + at;
        bool done = begin + static_cast<int64_t>(at + count) >= length || static_cast<int64_t>(count) >= left;
        size_t drop = 0;
        bool stillDropping = false;
        if (dropping) {
            const char* feed = FindLineFeed(bytes, bytes + count);
            stillDropping = feed == nullptr;
            drop = stillDropping ? count : static_cast<size_t>(feed - bytes) + 1;
        }
        size_t end = count;
        if (!part.last) {
            // The part's last line is the one that holds its end: where the next part's mark stands, so
            // both parts meet at the same bytes even where the opening met a move; else where it stood.
            int64_t boundary = part.to - x;
            const std::string& mark = part.endMark;
            const int64_t near = static_cast<int64_t>(at) + boundary - static_cast<int64_t>(part.endMarkAt);
            const bool atEnd = begin + static_cast<int64_t>(got) >= length;
            if (!mark.empty() && near - kSlack < static_cast<int64_t>(got)) {
                if (near + static_cast<int64_t>(mark.size()) + kSlack > static_cast<int64_t>(got) && !atEnd) {
                    // The mark may reach past the window: the next block's shows it whole.
                    count = static_cast<size_t>(std::clamp<int64_t>(near - kSlack - static_cast<int64_t>(at), 0, static_cast<int64_t>(count)));
                    done = false;
                } else if (const size_t found = FindNearest(seen, mark, static_cast<size_t>(std::max<int64_t>(0, near)));
                           found != std::string_view::npos) {
                    boundary = static_cast<int64_t>(found + part.endMarkAt) - static_cast<int64_t>(at);
                }
            }
            end = count;
            const int64_t from = std::max<int64_t>(drop == 0 ? 0 : static_cast<int64_t>(drop) - 1, boundary - 1);
            if (from < static_cast<int64_t>(count)) {
                const char* feed = FindLineFeed(bytes + from, bytes + count);
                if (feed != nullptr) {
                    end = static_cast<size_t>(feed - bytes) + 1;
                    done = true;
                }
            }
        }
        drop = std::min(drop, end);
        RecordSplitter trial = splitter;
        taking.entries.clear();
        taking.skipped = 0;
        // A line the same as the one before is the program's own in a log that stands still, as it may
        // be at interval 0 within one second.
        // The opening itself may have met a move of a log written to lately.
        taking.repeats = part.live || length != part.size || drift != 0 || movedBy != 0;
        if (done && part.last && taking.repeats)
            end = WithoutRoom(bytes, drop, end);
        taking.repeated = false;
        taking.last = taking.repeats ? lastTaken : std::string();
        trial.Feed(bytes + drop, end - drop, taking);
        if (done)
            trial.Finish(taking);
        const Doubling doubling =
            withinAStep ? Doubling::kAtAStep
            : taking.repeats ? SpanOfADoubling(seen, started ? at : at + drop, at + end, InFile{begin, length})
                             : Doubling::kNone;
        if (taking.skipped > 0 || taking.repeated || doubling != Doubling::kNone) {
            // Torn or doubled by a move, or so in the log: the same bytes read again tell which. While
            // lines go in front, a record that does not parse may be a step's write that the writer was
            // kept from finishing (the pages it reached moved, the rest not yet), or bytes doubled within
            // one line where the move stands between two steps: both read the same for as long as a busy
            // machine keeps the writer from running.
            const bool same = seen.substr(at, end) == unparsed;
            const bool moving = length != part.size || drift != 0 || movedBy != 0;
            // Waited on from when it first read so: the block's attempts before may have gone on lines
            // begun under the read.
            const bool waited = (doubling == Doubling::kAtAStep || (moving && taking.skipped > 0)) &&
                                attempt < std::min(unparsedFrom + kStepConfirmAttempt, kMostAttempts);
            if (!same || waited) {
                if (!same) {
                    unparsed.assign(bytes, end);
                    unparsedFrom = attempt;
                }
                ++outcome.reread;
                attempt = std::max(attempt, kConfirmAttempt - 1);
                continue;
            }
        }
        hand(); // this block found where the one held ended
        const bool mayReadAgain = started;
        if (mayReadAgain)
            heldFrom = Place{splitter, tail, lastTaken, x, drift, dropping};
        splitter = trial;
        lastTaken = taking.last;
        held.entries.swap(taking.entries);
        held.skipped = taking.skipped;
        held.bytes = static_cast<int64_t>(end - drop);
        held.first.assign(bytes + drop, std::min(end - drop, kMarkBytes));
        held.any = true;
        if (!started)
            tail.assign(window.get(), at); // the bytes in front of the part, should the next block need them
        tail.append(bytes, end);
        if (tail.size() > kNeedle)
            tail.erase(0, tail.size() - kNeedle);
        x += static_cast<int64_t>(end);
        drift += movedBy;
        dropping = stillDropping;
        started = true;
        unparsed.clear();
        known = after;
        attempt = -1;
        if (done || !mayReadAgain)
            hand(); // the last, or the first, which is never read again
        if (done)
            return outcome;
    }
}

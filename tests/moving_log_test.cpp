// The log read while the program puts lines in front of it: every line there
// was at the opening is read once, and none is counted as skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <condition_variable>
#include <iostream>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/unique_handle.h"
#include "logfile/file_access.h"
#include "logfile/insert_line.h"
#include "logfile/timestamp.h"
#include "report/read/encoding.h"
#include "report/read/log_head.h"
#include "report/read/log_reader.h"
#include "report/read/moving_log.h"
#include "tests/support/temp_dir.h"

namespace {

const int64_t kNewest = SecondsOf({2026, 12, 16, 12, 0, 0});

// One line a second, newest first: the receive times vary, so the lines' lengths do.
std::string LinesOf(int64_t newest, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        ResultFields result;
        result.kind = ResultFields::kSuccess;
        result.connectMs = 3;
        result.receiveMs = (i * 37) % 1200;
        text += FormatLogRecord(newest - i, result);
    }
    return text;
}

// A log line without its CR LF, as InsertTextLine is given it.
std::string Bare(int64_t seconds)
{
    std::string line = LinesOf(seconds, 1);
    line.resize(line.size() - 2);
    return line;
}

// Every entry's second, in file order.
class Seconds final : public EntrySink {
public:
    void Add(const LogEntry* entries, size_t count) override
    {
        for (size_t i = 0; i < count; ++i)
            seen.push_back(entries[i].seconds);
    }
    std::unique_ptr<EntrySink> ForPart() const override { return std::make_unique<Seconds>(); }
    void JoinOlder(EntrySink& older) override
    {
        const std::vector<int64_t>& more = static_cast<Seconds&>(older).seen;
        seen.insert(seen.end(), more.begin(), more.end());
    }
    std::vector<int64_t> seen;
};

// count seconds down from newest, one each.
::testing::AssertionResult EverySecondOnce(const std::vector<int64_t>& seen, int64_t newest, size_t count)
{
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i] != newest - static_cast<int64_t>(i))
            return ::testing::AssertionFailure() << "entry " << i << " of " << seen.size() << " is " << newest - seen[i]
                                                 << " s old";
    if (seen.size() != count)
        return ::testing::AssertionFailure() << seen.size() << " entries read, " << count << " in the log";
    return ::testing::AssertionSuccess();
}

// A file in memory that stands still until told to become another.
class StillFile final : public MovingFile {
public:
    explicit StillFile(std::string bytes) : bytes_(std::move(bytes)) {}
    void Become(std::string bytes) { bytes_ = std::move(bytes); }
    // What the file becomes after its next reads; called again, what it becomes after as many reads more.
    void AfterReads(int reads, std::string* then) { stages_.push_back({reads, then}); }
    bool Length(int64_t& length) override { return (length = static_cast<int64_t>(bytes_.size())), true; }
    bool ReadAt(int64_t offset, char* buffer, uint32_t want, uint32_t& got) override
    {
        got = static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(want, int64_t(bytes_.size()) - offset)));
        std::memcpy(buffer, bytes_.data() + offset, got);
        if (!stages_.empty() && --stages_.front().reads == 0) {
            Become(std::move(*stages_.front().then));
            stages_.erase(stages_.begin());
        }
        return true;
    }
    unsigned long LastError() override { return 0; }
    void Pause(int) override {}
private:
    struct Stage {
        int reads;
        std::string* then;
    };
    std::string bytes_;
    std::vector<Stage> stages_;
};

// A file whose length, asked again after a block is read, is a byte longer for the first reads: a line
// begun under each of them, as the program begins one after another, keeps the reader trying.
class BegunFile final : public MovingFile {
public:
    BegunFile(MovingFile& file, int reads) : file_(file), reads_(reads) {}
    bool Length(int64_t& length) override
    {
        const bool ok = file_.Length(length);
        asked_ = !asked_;
        if (!asked_ && reads_ > 0) {
            --reads_;
            ++length;
        }
        return ok;
    }
    bool ReadAt(int64_t offset, char* buffer, uint32_t want, uint32_t& got) override
    {
        return file_.ReadAt(offset, buffer, want, got);
    }
    unsigned long LastError() override { return 0; }
    void Pause(int attempt) override { file_.Pause(attempt); }
private:
    MovingFile& file_;
    int reads_;
    bool asked_ = false;
};

// The part of a file as the reader marks it at the opening.
MovingPart Marked(const std::string& bytes, int64_t from, int64_t to, bool last)
{
    StillFile file(bytes);
    MovingPart part{static_cast<int64_t>(bytes.size()), from, to, last, {}, 0, {}, 0, false};
    EXPECT_TRUE(MarkPart(file, part));
    if (!last) {
        MovingPart next{part.size, to, part.size, true, {}, 0, {}, 0, false};
        EXPECT_TRUE(MarkPart(file, next));
        part.endMark = next.mark;
        part.endMarkAt = next.markAt;
    }
    return part;
}

// How many bytes a block takes: the first block's of a still file from a line's start.
int64_t BlockBytes()
{
    const std::string log = LinesOf(kNewest, 6000);
    StillFile still(log);
    Seconds read;
    int64_t block = 0;
    ReadMovingPart(still, Marked(log, 0, static_cast<int64_t>(log.size()), true), read,
                   [&](int64_t taken) { block = block == 0 ? taken : block; });
    return block;
}

// The file from from to its end read as a part written to lately, marked as it stood at the opening:
// whole, none skipped, and lines entries a second apart from newest down.
::testing::AssertionResult ReadsOnce(MovingFile& file, const std::string& opening, size_t from, int64_t newest, size_t lines)
{
    MovingPart part = Marked(opening, static_cast<int64_t>(from), static_cast<int64_t>(opening.size()), true);
    part.live = true;
    Seconds read;
    const MovingOutcome outcome = ReadMovingPart(file, part, read);
    if (outcome.status != MovingOutcome::kWhole)
        return ::testing::AssertionFailure() << "the read ended " << outcome.status;
    if (outcome.skipped != 0)
        return ::testing::AssertionFailure() << outcome.skipped << " skipped";
    return EverySecondOnce(read.seen, newest, lines);
}

// The whole file: every line of the log once from kNewest down.
::testing::AssertionResult ReadsEachLineOnce(MovingFile& file, const std::string& opening, size_t lines)
{
    return ReadsOnce(file, opening, 0, kNewest, lines);
}

// From within a log that stood still at the opening, from kNewest down: every line that begins in the part once.
::testing::AssertionResult ReadsEachLineFromOnce(MovingFile& file, const std::string& old, size_t from)
{
    const size_t first = old.find('\n', from - 1) + 1;
    return ReadsOnce(file, old, from, kNewest - std::count(old.begin(), old.begin() + first, '\n'),
                     static_cast<size_t>(std::count(old.begin() + first, old.end(), '\n')));
}

// A file in memory, written by the program's own InsertTextLine on a thread
// of its own and read by the part reader; the writer makes one write a turn,
// and the reader gives it turns before each of its reads, so every read
// meets the move at a place of the case's choosing.
class LockStepFile {
public:
    explicit LockStepFile(std::string bytes) : bytes_(std::move(bytes)) {}

    // The writer's side.
    class Writer final : public FileAccess {
    public:
        explicit Writer(LockStepFile& file) : file_(file) {}
        bool Position(int64_t& position) override { return (position = 0), true; }
        bool Length(int64_t& length) override
        {
            std::lock_guard<std::mutex> hold(file_.lock_);
            length = static_cast<int64_t>(file_.bytes_.size());
            return true;
        }
        bool Seek(int64_t) override { return true; }
        bool Truncate(int64_t length) override
        {
            return file_.Turn([&] { file_.bytes_.resize(static_cast<size_t>(length)); });
        }
        bool ReadAt(int64_t offset, void* buffer, DWORD count) override
        {
            std::lock_guard<std::mutex> hold(file_.lock_);
            std::memcpy(buffer, file_.bytes_.data() + offset, count);
            return true;
        }
        bool WriteAt(int64_t offset, const void* buffer, DWORD count) override
        {
            return file_.Turn([&] {
                if (file_.bytes_.size() < static_cast<size_t>(offset) + count)
                    file_.bytes_.resize(static_cast<size_t>(offset) + count);
                std::memcpy(&file_.bytes_[static_cast<size_t>(offset)], buffer, count);
            });
        }

    private:
        LockStepFile& file_;
    };

    // The reader's side.
    class Reader final : public MovingFile {
    public:
        Reader(LockStepFile& file, int turnsPerRead) : file_(file), turns_(turnsPerRead) {}
        bool Length(int64_t& length) override
        {
            std::lock_guard<std::mutex> hold(file_.lock_);
            length = static_cast<int64_t>(file_.bytes_.size());
            return true;
        }
        bool ReadAt(int64_t offset, char* buffer, uint32_t want, uint32_t& got) override
        {
            file_.Give(turns_);
            std::lock_guard<std::mutex> hold(file_.lock_);
            const int64_t size = static_cast<int64_t>(file_.bytes_.size());
            got = static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(want, size - offset)));
            std::memcpy(buffer, file_.bytes_.data() + offset, got);
            return true;
        }
        unsigned long LastError() override { return 0; }
        void Pause(int) override { file_.Give(1); }

    private:
        LockStepFile& file_;
        int turns_;
    };

    void WriterDone()
    {
        std::lock_guard<std::mutex> hold(lock_);
        done_ = true;
        changed_.notify_all();
    }
    std::string Bytes()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return bytes_;
    }

private:
    template <typename Change>
    bool Turn(const Change& change)
    {
        std::unique_lock<std::mutex> hold(lock_);
        // Once the reader is done the writer goes on freely.
        changed_.wait(hold, [&] { return turns_ > 0 || done_; });
        change();
        turns_ = std::max(0, turns_ - 1);
        changed_.notify_all();
        return true;
    }
    // Returns once the writer has made them, or has no more to make.
    void Give(int turns)
    {
        std::unique_lock<std::mutex> hold(lock_);
        turns_ += turns;
        changed_.notify_all();
        changed_.wait(hold, [&] { return turns_ == 0 || done_; });
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::string bytes_;
    int turns_ = 0;
    bool done_ = false;
};

} // namespace

TEST(MovingLog, EveryLineThereWasAtTheOpeningIsReadOnceWhateverTheMoveMetUnderTheReads)
{
    // A log of several blocks, read in one part or two meeting at a line's start or within a line;
    // moves of one step a line or of many, given one write or several before each read.
    const std::string old = LinesOf(kNewest, 8000);
    const int64_t size = static_cast<int64_t>(old.size());
    const int64_t lineStart = static_cast<int64_t>(old.find('\n', old.size() / 3) + 1);
    const struct {
        size_t step;
        int turnsPerRead;
        std::vector<int64_t> starts; // the parts', then the size
    } cases[] = {
        {1 << 20, 1, {0, size}},  {65536, 1, {0, size}},        {4096, 3, {0, size}},
        {777, 40, {0, size}},     {65536, 1, {0, lineStart, size}}, {4096, 2, {0, lineStart + 17, size}},
        {50000, 1, {0, size / 2, size}},
    };
    int64_t reread = 0;
    for (const auto& c : cases) {
        LockStepFile file(old);
        std::thread writer([&] {
            LockStepFile::Writer access(file);
            for (int k = 1; k <= 400; ++k)
                InsertTextLine(access, Bare(kNewest + k), c.step);
            file.WriterDone();
        });
        Seconds read;
        for (size_t part = 0; part + 1 < c.starts.size(); ++part) {
            LockStepFile::Reader view(file, c.turnsPerRead);
            Seconds own;
            const MovingOutcome outcome =
                ReadMovingPart(view, Marked(old, c.starts[part], c.starts[part + 1], part + 2 == c.starts.size()), own);
            EXPECT_EQ(outcome.status, MovingOutcome::kWhole) << "step " << c.step << ", part " << part;
            EXPECT_EQ(outcome.skipped, 0) << "step " << c.step << ", part " << part;
            reread += outcome.reread;
            read.JoinOlder(own);
        }
        file.WriterDone();
        writer.join();
        EXPECT_TRUE(EverySecondOnce(read.seen, kNewest, 8000)) << "step " << c.step << ", " << c.starts.size() - 1 << " parts";
    }
    EXPECT_GT(reread, 0) << "no read met a move";
}

// The start of a line of log some way in, after byte after, that is length bytes long, as long as a new line.
size_t LineAsLongAs(const std::string& log, size_t length, size_t after = 1000)
{
    size_t a = log.find('\n', after) + 1;
    while (log.find('\n', a) + 1 - a != length)
        a = log.find('\n', a) + 1;
    return a;
}

// How many bytes the line that begins at start shares at its end with the one before it.
size_t SharedEnd(const std::string& log, size_t start)
{
    const size_t previous = log.rfind('\n', start - 2) + 1, next = log.find('\n', start) + 1;
    const auto endOf = [&](size_t end) { return log.rbegin() + static_cast<std::ptrdiff_t>(log.size() - end); };
    return static_cast<size_t>(std::mismatch(endOf(start), endOf(previous), endOf(next)).first - endOf(start));
}

// old with the move of a line n bytes long standing within a step's write, stepsDone steps done before
// it: the pages the write reached stand moved, the rest not yet, and old's n bytes from hole on, where
// the write stands, are seen nowhere.
std::string HalfWritten(const std::string& old, size_t n, size_t stepsDone, size_t hole)
{
    const size_t moved = old.size() - stepsDone * kInsertStep, source = moved - kInsertStep;
    return old.substr(0, source + n) + old.substr(source, hole - source) + old.substr(hole + n, moved - hole) +
           (stepsDone == 0 ? std::string(n, '\0') : old.substr(moved));
}

// A log of some blocks, the line that goes in front of it, and where in it a line as long stands.
struct ALineAsLong {
    std::string log = LinesOf(kNewest, 3000);
    std::string line = LinesOf(kNewest + 1, 1);
    size_t a = LineAsLongAs(log, line.size()); // the line whose end is doubled
};

TEST(MovingLog, TheBytesAMoveHasTwiceBetweenItsStepsAreNeverTakenForALine)
{
    // The move stands with the bytes behind one step's source twice over, as long as the new line,
    // for the reads of the first block. Where those bytes are the end of one line and the start of
    // the next, the line across the join parses: the next line's second (or digits of both) with the
    // end of the line before.
    const ALineAsLong doubled;
    const std::string& old = doubled.log;
    const size_t length = doubled.line.size(), a = doubled.a;
    const std::string after = doubled.line + old;
    const struct {
        const char* what;
        size_t cut; // where in the line the step's source stands
        bool opening; // the opening met the move too
        int standing; // reads the move stands for
    } cases[] = {
        {"cut within the seconds", 17, false, 2},
        {"cut after the time", 19, false, 2},
        {"cut within the seconds, opened mid-move", 17, true, 2},
        {"cut after the time, opened mid-move", 19, true, 2},
    };
    for (const auto& c : cases) {
        const std::string during = old.substr(0, a + c.cut + length) + old.substr(a + c.cut);
        StillFile file(during);
        std::string then = after;
        file.AfterReads(c.standing, &then);
        MovingPart part = Marked(c.opening ? during : old, 0, static_cast<int64_t>(c.opening ? during.size() : old.size()), true);
        part.live = true;
        Seconds read;
        const MovingOutcome outcome = ReadMovingPart(file, part, read);
        EXPECT_EQ(outcome.status, MovingOutcome::kWhole) << c.what;
        EXPECT_EQ(outcome.skipped, 0) << c.what;
        EXPECT_TRUE(EverySecondOnce(read.seen, kNewest, 3000)) << c.what;
    }
}

// Lines counting down from newest, bytes long: receive times of three digits, and of four on the first
// lines where a byte more is wanted.
std::string LinesFilling(int64_t newest, size_t bytes)
{
    ResultFields result;
    result.kind = ResultFields::kSuccess;
    result.connectMs = 3;
    result.receiveMs = 100;
    size_t count = 0, filled = 0;
    for (size_t next; filled + (next = FormatLogRecord(newest - static_cast<int64_t>(count), result).size()) <= bytes; ++count)
        filled += next;
    const size_t longer = bytes - filled;
    EXPECT_LE(longer, count) << "too few lines to fill " << bytes << " bytes";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        result.receiveMs = i < longer ? 1000 : 100;
        text += FormatLogRecord(newest - static_cast<int64_t>(i), result);
    }
    EXPECT_EQ(text.size(), bytes);
    return text;
}

TEST(MovingLog, AMoveStandingAtOneOfItsStepsIsWaitedOut)
{
    // The program's move stands after its first step for many reads, a busy machine keeping it from
    // running: the bytes in front of the step's source stand twice, the new line's length of them, and
    // read the same again and again. The join is a step from the file's end, which no read of lines
    // the same by chance tells apart: the reader waits for the move to go on.
    const ALineAsLong doubled;
    const std::string& head = doubled.log;
    const size_t length = doubled.line.size(), a = doubled.a;
    // The doubled bytes, from the step's source on: the line whole, from within its seconds (where it
    // and the next line differ first), from within its receive time, and from within the end that the
    // line before shares with it, which reads as the line twice with the step in the first.
    const size_t next = head.find('\n', a) + 1;
    const size_t differ = static_cast<size_t>(
        std::mismatch(head.begin() + a, head.begin() + next, head.begin() + next).first - (head.begin() + a));
    for (const size_t source : {a, a + differ + 1, a + length - 12, a - SharedEnd(head, a)}) {
        const std::string old = head + LinesFilling(kNewest - 3000, source + kInsertStep - head.size());
        const std::string during = old.substr(0, source + length) + old.substr(source);
        StillFile file(during);
        std::string then = doubled.line + old;
        file.AfterReads(40, &then);
        EXPECT_TRUE(ReadsEachLineOnce(file, old, static_cast<size_t>(std::count(old.begin(), old.end(), '\n'))))
            << "source " << static_cast<int64_t>(source) - static_cast<int64_t>(a) << " bytes from the line's start";
    }
}

TEST(MovingLog, AHeadWhoseFirstBlockWaitsOnAMoveIsStillFoundByItsMark)
{
    // The head's first block waits on a move standing at one of its steps further on, for more
    // attempts than a mark is looked for, and the next line's room is made before the block is taken:
    // the head stands in front of where the file's growth says. It is found by its mark, which every
    // attempt found, and its first line is read.
    const ALineAsLong doubled;
    const std::string& head = doubled.log;
    const size_t length = doubled.line.size(), a = doubled.a;
    const std::string old = head + LinesFilling(kNewest - 3000, a + kInsertStep - head.size());
    const std::string during = old.substr(0, a + length) + old.substr(a);
    StillFile file(during);
    std::string room = doubled.line + old + std::string(length + 3, '\0');
    file.AfterReads(2 * 60, &room); // a block is read twice while the file moves
    EXPECT_TRUE(ReadsEachLineOnce(file, old, static_cast<size_t>(std::count(old.begin(), old.end(), '\n'))));
}

TEST(MovingLog, TheLineABlockEndsWithinIsLookedAtWithTheNextWhenOnlyTheNextMetTheMove)
{
    // One block is read before the move comes and ends within a line; the next meets the move standing
    // at one of its steps, the bytes in front of the step's source twice over: the end of the line
    // before, which every line of one form shares, and the line's start. The line the first block
    // began is then its own start and that end: its receive time short of digits, yet a line of the
    // log, and its second twice.
    const std::string line = LinesOf(kNewest + 1, 1);
    const size_t n = line.size();
    const std::string head = LinesOf(kNewest, 3000);
    const int64_t block = BlockBytes();
    ASSERT_GT(block, 0);
    // A line beyond the first block longer than the new one, whose bytes more stand among digits.
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t start = head.find('\n', static_cast<size_t>(block) + 1000) + 1, shared = 0;
    for (;; start = head.find('\n', start) + 1) {
        const size_t end = head.find('\n', start) + 1;
        shared = SharedEnd(head, start);
        if (end - start > n && n > shared &&
            std::all_of(head.begin() + (start + n - shared - 1), head.begin() + (end - shared), isDigit))
            break;
    }
    const size_t source = start - shared;
    const std::string old = head + LinesFilling(kNewest - 3000, source + kInsertStep - head.size());
    std::string during = old.substr(0, source + n) + old.substr(source);
    std::string then = line + old;
    StillFile file(old);
    file.AfterReads(3, &during); // the first block, read twice as the file moves, and the next once
    file.AfterReads(40, &then);
    const size_t from = start + 1 - static_cast<size_t>(block); // the first block ends a byte into the line
    EXPECT_TRUE(ReadsEachLineFromOnce(file, old, from));
}

TEST(MovingLog, ARecordAMoveTearsIsWaitedOutWhileLinesGoInFront)
{
    // A busy machine keeps the writer from running for many reads, the move standing where it leaves
    // a record that does not parse, as no line of the log does; taken for one, it would be skipped and
    // a line of the log lost with it. Between two steps, where the new line is shorter than the line at
    // the join, the bytes doubled lie within that line. Within a step's write, the pages it reached
    // stand moved and the rest not yet: the new line's length of bytes is seen nowhere. The wait runs
    // from when the record first reads so, however many lines were begun under the reads before.
    const std::string line = LinesOf(kNewest + 1, 1);
    const size_t n = line.size();
    const std::string head = LinesOf(kNewest, 3000);
    size_t longer = head.find('\n', 1000) + 1; // a line some bytes longer than the new one
    while (head.find('\n', longer) + 1 - longer < n + 4)
        longer = head.find('\n', longer) + 1;
    const size_t join = longer + 1 + n;
    const std::string betweenOld = head + LinesFilling(kNewest - 3000, join - n + kInsertStep - head.size());
    const std::string between = betweenOld.substr(0, join) + betweenOld.substr(join - n);
    const std::string withinOld = LinesOf(kNewest, 20000);
    const size_t source = withinOld.size() - kInsertStep, reached = 16384 + 37;
    const std::string within = HalfWritten(withinOld, n, 0, source + reached);
    const struct {
        const char* what;
        const std::string& old;
        const std::string& during;
        size_t from; // where the part read begins
        int begun;   // the reads first met by a line begun under them
        bool opening; // the opening met the move too, the writer kept from running since
    } cases[] = {
        {"between two steps, doubled within a line", betweenOld, between, 0, 0, false},
        {"within a step's write", withinOld, within, source + n + 8192, 0, false},
        {"between two steps, after many lines begun under the reads", betweenOld, between, 0, 100, false},
        {"between two steps, opened mid-move", betweenOld, between, 0, 0, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.during.size(), c.old.size() + n) << c.what;
        StillFile still(c.during);
        std::string then = line + c.old;
        still.AfterReads(2 * c.begun + 40, &then); // a block is read twice while the file moves
        BegunFile file(still, c.begun);
        const std::string& opened = c.opening ? c.during : c.old;
        MovingPart part = Marked(opened, static_cast<int64_t>(c.from), static_cast<int64_t>(opened.size()), true);
        part.live = true;
        Seconds read;
        const MovingOutcome outcome = ReadMovingPart(file, part, read);
        // The part takes the lines that begin in it.
        const size_t first = c.from == 0 ? 0 : c.old.find('\n', c.from - 1) + 1;
        const auto before = static_cast<int64_t>(std::count(c.old.begin(), c.old.begin() + first, '\n'));
        EXPECT_EQ(outcome.status, MovingOutcome::kWhole) << c.what;
        EXPECT_EQ(outcome.skipped, 0) << c.what;
        EXPECT_TRUE(EverySecondOnce(read.seen, kNewest - before,
                                    static_cast<size_t>(std::count(c.old.begin() + first, c.old.end(), '\n'))))
            << c.what;
    }
}

TEST(MovingLog, ABlockThatEndedWhereAStepsWriteStoodHalfDoneIsReadAgain)
{
    // A busy machine keeps the writer within a step's write while two blocks are read: the pages it
    // reached stand moved and the rest not yet, and the new line's length of bytes between them is
    // seen nowhere. Where those are one whole line, every record parses and nothing tells the block
    // torn; where they fall in the bytes it ended with, the next block finds those nowhere once the
    // step is done: the file is not rewritten, and the block is read again.
    const std::string line = LinesOf(kNewest + 1, 1);
    const size_t n = line.size();
    const std::string old = LinesOf(kNewest, 20000);
    const size_t source = old.size() - kInsertStep;
    const int64_t block = BlockBytes();
    ASSERT_GT(block, 0);
    // The line lost: as long as the new one, within the last bytes of the part's second block.
    const size_t lost = LineAsLongAs(old, n, source + 2 * static_cast<size_t>(block) + 1024);
    const size_t from = lost + 128 - 2 * static_cast<size_t>(block);
    const std::string during = HalfWritten(old, n, 0, lost);
    ASSERT_EQ(during.size(), old.size() + n);
    StillFile file(during);
    std::string then = line + old;
    file.AfterReads(4, &then); // two blocks, each read twice while the file moves
    EXPECT_TRUE(ReadsEachLineFromOnce(file, old, from));
}

TEST(MovingLog, ALineAStepsHalfDoneWriteHidesWithinABlockIsWaitedFor)
{
    // A busy machine keeps the writer within a step's write while the reads go by: the new line's length
    // of bytes between the pages it reached and the rest is seen nowhere, and where those are one whole
    // line in the middle of a block, every record parses, the block reads the same twice and the next
    // finds the bytes it ended with. Only the step's own ends tell: the bytes in front of its source
    // doubled at its near end while its far end still stands as before (the room at the file's end for
    // the first step, the step before's doubling for a later one).
    const std::string line = LinesOf(kNewest + 1, 1);
    const size_t n = line.size();
    const std::string old = LinesOf(kNewest, 40000);
    const int64_t block = BlockBytes();
    ASSERT_GT(block, 0);
    for (const size_t stepsDone : {0, 1}) {
        const size_t source = old.size() - (stepsDone + 1) * kInsertStep;
        // The line lost: as long as the new one, in the middle of the part's second block.
        const size_t lost = LineAsLongAs(old, n, source + 3 * static_cast<size_t>(block));
        const size_t from = lost - static_cast<size_t>(block) - static_cast<size_t>(block) / 2;
        const std::string during = HalfWritten(old, n, stepsDone, lost);
        ASSERT_EQ(during.size(), old.size() + n);
        StillFile file(during);
        std::string then = line + old;
        file.AfterReads(40, &then);
        EXPECT_TRUE(ReadsEachLineFromOnce(file, old, from)) << stepsDone << " steps done";
    }
}

TEST(MovingLog, TheRoomMadeAtTheEndForALineIsNotTakenForOne)
{
    // A line's room is written at the file's end before anything moves; a writer kept from running
    // there leaves it standing for the whole read, a run of zero bytes behind the log's last line,
    // whether the opening came before it or counted it in the file's size.
    const std::string old = LinesOf(kNewest, 6000);
    const std::string room = old + std::string(LinesOf(kNewest + 1, 1).size(), '\0');
    for (const std::string* opening : {&old, &room}) {
        StillFile file(room);
        EXPECT_TRUE(ReadsEachLineOnce(file, *opening, 6000)) << (opening == &old ? "opened before" : "opened after");
    }
}

TEST(MovingLog, AHeadOpenedBetweenTheLastStepAndTheNewLineIsFoundByItsFirstLine)
{
    // The last step has moved the head down and the new line is not yet written: the head's line
    // stands twice over at the opening, so its mark is found nowhere once the line is in.
    const std::string old = LinesOf(kNewest, 3000);
    const std::string line = LinesOf(kNewest + 1, 1);
    const std::string opening = old.substr(0, line.size()) + old;
    StillFile file(opening);
    std::string then = line + old;
    file.AfterReads(1, &then);
    EXPECT_TRUE(ReadsEachLineOnce(file, opening, 3000));
}

TEST(MovingLog, ALineThatIsNotALineOfTheLogIsSkippedOnceWhileTheFileMoves)
{
    const std::string old = LinesOf(kNewest, 3000) + "not a line of the log\r\n" + LinesOf(kNewest - 3000, 3000);
    const int64_t size = static_cast<int64_t>(old.size());
    LockStepFile file(old);
    std::thread writer([&] {
        LockStepFile::Writer access(file);
        for (int k = 1; k <= 100; ++k)
            InsertTextLine(access, Bare(kNewest + k), 65536);
        file.WriterDone();
    });
    LockStepFile::Reader view(file, 1);
    Seconds read;
    const MovingOutcome outcome = ReadMovingPart(view, Marked(old, 0, size, true), read);
    file.WriterDone();
    writer.join();
    EXPECT_EQ(outcome.status, MovingOutcome::kWhole);
    EXPECT_EQ(outcome.skipped, 1);
    EXPECT_TRUE(EverySecondOnce(read.seen, kNewest, 6000));
}

TEST(MovingLog, AFileCutOrRewrittenUnderTheReadIsSaidSo)
{
    const std::string old = LinesOf(kNewest, 6000);
    const int64_t size = static_cast<int64_t>(old.size());
    struct {
        const char* what;
        std::string then; // the file after the first read
        MovingOutcome::Status status;
    } cases[] = {
        {"cut", old.substr(0, old.size() / 2), MovingOutcome::kCut},
        {"rewritten with other lines", LinesOf(kNewest - 86400, 7000), MovingOutcome::kUnsteady},
    };
    for (auto& c : cases) {
        // The first block is read from the old file, every later one from the new.
        StillFile file(old);
        file.AfterReads(2, &c.then);
        Seconds read;
        const MovingOutcome outcome = ReadMovingPart(file, Marked(old, 0, size, true), read);
        EXPECT_EQ(outcome.status, c.status) << c.what;
    }
}

// The program's own insertion on a real file, one line after another as fast as it can, while the
// reader reads the whole log again and again in parts at once: each read has every line of the log
// at its opening once, and skips none.
TEST(MovingLog, TheLogReadAgainAndAgainWhileLinesGoInFrontSkipsNone)
{
    TempDir dir;
    const std::string path = dir.File("ping日志.log");
    const int kOld = 400000; // about 20 MiB: read in parts
    ASSERT_TRUE(WriteWholeFile(path, LinesOf(kNewest, kOld)));
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Each line at the head, as the program opens the file afresh for each.
        while (file.IsValid() && !stop && SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN) == 0 &&
               InsertTextLine(file.Get(), Bare(kNewest + written + 1)))
            ++written;
    });
    int64_t reread = 0;
    for (int read = 0; read < 6; ++read) {
        const int before = written;
        Seconds seen;
        const ReadOutcome outcome = ReadLogFile(WideOf(path), seen, nullptr, 2);
        EXPECT_EQ(outcome.status, ReadOutcome::kWhole) << "read " << read;
        EXPECT_EQ(outcome.skipped, 0) << "read " << read;
        reread += outcome.reread;
        ASSERT_FALSE(seen.seen.empty());
        // The newest line is one of those written before the read ended, and every older one is there once.
        const int64_t newest = seen.seen.front();
        EXPECT_GE(newest, kNewest + before) << "read " << read;
        EXPECT_TRUE(EverySecondOnce(seen.seen, newest, static_cast<size_t>(newest - kNewest + kOld))) << "read " << read;
    }
    stop = true;
    writer.join();
    EXPECT_GT(written, 6) << "the writer hardly wrote";
    std::cout << written << " lines put in front during the reads, " << reread << " blocks read again\n";
}

// Lines of one length, a second apart, newest first: the receive time the same in each.
std::string EvenLines(int64_t newest, int count)
{
    ResultFields result;
    result.kind = ResultFields::kSuccess;
    result.connectMs = 3;
    result.receiveMs = 100;
    std::string text;
    for (int i = 0; i < count; ++i)
        text += FormatLogRecord(newest - i, result);
    return text;
}

TEST(LogHead, ALineAStepHalfWrittenHidFromOneReadIsTakenByALaterOne)
{
    // Ten lines went in front since the last read, and an eleventh is going in: its room made, the
    // head's step half written when the part is read, the writer kept from running. The step's first
    // bytes stand moved, the rest not yet, and the new line's length of bytes between them is seen
    // nowhere: one line of the ten, and what is left reads as a line of the log. The next read, the
    // line in, finds the last read's lines short of its head.
    const int64_t base = SecondsOf({2026, 12, 16, 12, 0, 30});
    const std::string old = EvenLines(base, 3000);
    const std::string ten = EvenLines(base + 10, 10), line = EvenLines(base + 11, 1);
    const size_t n = line.size();
    ASSERT_EQ(ten.size(), 10 * n);
    const std::string before = ten + old;
    const size_t written = 4 * n + n - 6; // past the stamps, so the line left parses
    const std::string room = before + std::string(n, '\0');
    const std::string halfWritten = before.substr(0, n) + before.substr(0, written) + before.substr(n + written) + std::string(n, '\0');
    ASSERT_EQ(halfWritten.size(), room.size());
    const std::string after = line + before;
    // And a read that meets the step whole, the new line not yet written: believed.
    const std::string stepped = before.substr(0, n) + before;
    for (const std::string* during : {&halfWritten, &stepped}) {
        const bool half = during == &halfWritten;
        LogPlace place{static_cast<int64_t>(old.size()), old.substr(0, kMarkBytes), {}, 0};
        StillFile file(room);
        std::string shown = *during;
        file.AfterReads(2, &shown); // the head found and marked before the step
        Seconds first;
        const HeadOutcome read = ReadLogHead(file, place, first);
        ASSERT_EQ(read.status, HeadOutcome::kGained);
        EXPECT_EQ(read.skipped, 0);
        EXPECT_EQ(first.seen.size(), half ? 9u : 10u) << "the half-written step hides a line: the fault this mends";
        file.Become(after);
        Seconds next;
        const HeadOutcome again = ReadLogHead(file, place, next);
        if (half) {
            EXPECT_EQ(again.status, HeadOutcome::kMisread);
        } else {
            ASSERT_EQ(again.status, HeadOutcome::kGained);
            EXPECT_TRUE(EverySecondOnce(next.seen, base + 11, 1));
        }
    }
}

// The newest-first log file, on real files in a temporary folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "common/program_texts.h"
#include "common/unique_handle.h"
#include "logfile/file_access.h"
#include "logfile/insert_line.h"
#include "logfile/log_file.h"
#include "logfile/timestamp.h"
#include "tests/support/temp_dir.h"

namespace {

// Content no insertion could produce by accident: every byte depends on its offset.
std::string Pattern(size_t size)
{
    std::string content(size, '\0');
    // Since 7 and 26 share no factor, any 26 neighbours within a 4096-byte block differ, and i /
    // 4096 shifts the letters by one more per block: offset 0 gives 'A', offset 1 'H', offset 4096
    // 'V' where the first term alone gives 'U'. A block moved to the wrong place therefore shows.
    // Only capital letters occur, so the first "\r\n" in a file is the end of an inserted line.
    for (size_t i = 0; i < size; ++i)
        content[i] = static_cast<char>('A' + (i * 7 + i / 4096) % 26);
    return content;
}

// Splits a log line into its stamp, read by the stamp's own reader, and the
// text behind the gap; false when it is not one line of the log.
bool SplitLine(const std::string& line, std::string& stamp, std::string& text)
{
    const std::string gap = texts::kLogGap;
    LocalDateTime when{};
    const size_t end = ParseDateTime(line, when);
    // The order matters: the length test comes before the last comparison, so size() - 2 cannot
    // run below zero or overlap the gap. A line with nothing behind the gap has exactly the
    // minimum length and passes with an empty text.
    if (end == 0 || line.compare(end, gap.size(), gap) != 0 || line.size() < end + gap.size() + 2 ||
        line.compare(line.size() - 2, 2, "\r\n") != 0)
        return false;
    stamp = line.substr(0, end);
    text = line.substr(end + gap.size(), line.size() - end - gap.size() - 2);
    return true;
}

class LogFileTest : public testing::Test {
protected:
    // Must stay declared before path_, whose initialiser asks it for the file's name. The fixture
    // is built anew for each test, so no log file is carried from one test to the next.
    TempDir dir_;
    std::string path_ = dir_.File("ping日志.log");
};

} // namespace

TEST(FormatDateTime, DropsTrailingZeroTimeParts)
{
    const struct {
        LocalDateTime when;
        const char* stamp;
    } cases[] = {
        {{2024, 3, 5, 14, 7, 9}, "2024年3月5日14时7分9秒"},
        {{2024, 3, 5, 14, 7, 0}, "2024年3月5日14时7分"},
        {{2024, 3, 5, 14, 0, 0}, "2024年3月5日14时"},
        {{2024, 3, 5, 0, 0, 0}, "2024年3月5日"},
        {{2024, 3, 5, 0, 0, 9}, "2024年3月5日0时0分9秒"},
        {{2024, 3, 5, 0, 7, 0}, "2024年3月5日0时7分"},
        {{2024, 3, 5, 14, 0, 9}, "2024年3月5日14时0分9秒"},
        {{2026, 12, 31, 23, 59, 59}, "2026年12月31日23时59分59秒"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.when), c.stamp);
    // Ten digits and six double-byte characters make 22 bytes. The check ties the stamp to a
    // double-byte encoding; the same text in UTF-8 would be 28 bytes long.
    EXPECT_EQ(FormatDateTime({2024, 3, 5, 14, 7, 9}).size(), 4u + 2 + 1 + 2 + 1 + 2 + 2 + 2 + 1 + 2 + 1 + 2);
}

TEST_F(LogFileTest, CreatesTheFileWithOneLine)
{
    PrependLogFileLine("连接失败", path_);
    std::string content = ReadWholeFile(path_);
    std::string stamp, text;
    ASSERT_TRUE(SplitLine(content, stamp, text)) << content;
    EXPECT_EQ(text, "连接失败");
    // SplitLine looks for the line break only at the very end, so the count is what rules out a
    // second line inside the text.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 1);
    EXPECT_EQ(content.find('\0'), std::string::npos);
}

TEST_F(LogFileTest, TheStampIsTheLocalTimeNow)
{
    SYSTEMTIME before;
    GetLocalTime(&before);
    PrependLogFileLine("x", path_);
    SYSTEMTIME after;
    GetLocalTime(&after);
    std::string stamp, text;
    ASSERT_TRUE(SplitLine(ReadWholeFile(path_), stamp, text));
    auto stampOf = [](const SYSTEMTIME& t) {
        return FormatDateTime({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond});
    };
    // The second may change while the line is being written, so the stamp may match the clock read
    // before the call or the one read after it.
    EXPECT_TRUE(stamp == stampOf(before) || stamp == stampOf(after)) << stamp;
}

TEST_F(LogFileTest, AnEmptyExistingFileGetsOneLine)
{
    // A file that exists with length zero is a different start from no file at all. The empty text
    // is the shortest line there is: stamp, gap and line end.
    ASSERT_TRUE(WriteWholeFile(path_, ""));
    PrependLogFileLine("", path_);
    std::string stamp, text;
    ASSERT_TRUE(SplitLine(ReadWholeFile(path_), stamp, text));
    EXPECT_EQ(text, "");
}

TEST_F(LogFileTest, NewLinesGoInFrontOfAFileLargerThanOneBlock)
{
    const std::string old = Pattern(3 * 4096 + 123);
    ASSERT_TRUE(WriteWholeFile(path_, old));
    PrependLogFileLine("first", path_);
    PrependLogFileLine("second", path_);
    std::string content = ReadWholeFile(path_);
    // The old content has no line break, so the first two found belong to the two new lines. The
    // later call stands first, because a new line goes in front of everything already there.
    size_t firstEnd = content.find("\r\n") + 2;
    size_t secondEnd = content.find("\r\n", firstEnd) + 2;
    std::string stamp, text;
    ASSERT_TRUE(SplitLine(content.substr(0, firstEnd), stamp, text));
    EXPECT_EQ(text, "second");
    ASSERT_TRUE(SplitLine(content.substr(firstEnd, secondEnd - firstEnd), stamp, text));
    EXPECT_EQ(text, "first");
    EXPECT_TRUE(content.substr(secondEnd) == old) << "the old content must follow unchanged";
}

TEST_F(LogFileTest, ObstaclesLoseTheLineSilentlyAndTheNextLineWorks)
{
    const std::string old = "old line\r\n";
    // A read-only file. Wine keeps the attribute in the Unix mode bits, which
    // root's opens ignore; where it is not enforced there is nothing to test.
    ASSERT_TRUE(WriteWholeFile(path_, old));
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY);
    // Tries the same kind of access a writer needs. The handle is a temporary that closes at the
    // end of this statement, so it does not itself stand in the way of the line written next.
    const bool readOnlyEnforced = !UniqueHandle(CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                            nullptr, OPEN_EXISTING, 0, nullptr)).IsValid();
    if (readOnlyEnforced) {
        PrependLogFileLine("lost", path_);
        EXPECT_EQ(ReadWholeFile(path_), old);
    }
    // Cleared before the next steps, since the file has to be written and deleted again further
    // down.
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    PrependLogFileLine("kept", path_);
    // Searching for the new line's end joined to the old content shows that the two touch: a
    // "lost" line written after all would lie between them and break the match. The three spaces
    // are the end of the gap.
    EXPECT_NE(ReadWholeFile(path_).find("   kept\r\n" + old), std::string::npos);

    // A file another program holds open without sharing.
    ASSERT_TRUE(WriteWholeFile(path_, old));
    {
        // Share mode 0 makes other attempts to open the file fail while this handle lives. The
        // inner scope closes it before the file is read back.
        UniqueHandle held(CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held.IsValid());
        PrependLogFileLine("lost", path_);
    }
    EXPECT_EQ(ReadWholeFile(path_), old);
    PrependLogFileLine("kept", path_);
    EXPECT_NE(ReadWholeFile(path_).find("   kept\r\n" + old), std::string::npos);

    // A directory of that name.
    DeleteFileA(path_.c_str());
    ASSERT_TRUE(CreateDirectoryA(path_.c_str(), nullptr));
    PrependLogFileLine("lost", path_);
    EXPECT_NE(GetFileAttributesA(path_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    RemoveDirectoryA(path_.c_str());
    PrependLogFileLine("kept", path_);
    std::string stamp, text;
    ASSERT_TRUE(SplitLine(ReadWholeFile(path_), stamp, text));
    EXPECT_EQ(text, "kept");
}

namespace {

// The real file, but the line's move stops after its first step until the
// given action has run: the file is then half-moved, and stays so meanwhile.
class PausedMidMove : public Win32FileAccess {
public:
    PausedMidMove(HANDLE file, std::function<void()> whileMoving) : Win32FileAccess(file), whileMoving_(std::move(whileMoving)) {}
    bool ReadAt(int64_t offset, void* buffer, DWORD count) override
    {
        // The count is raised before the comparison, so the action runs once, just ahead of the
        // second read, on the thread that does the insertion. A file no longer than one step has
        // no second read and would never pause.
        if (++reads_ == 2)
            whileMoving_();
        return Win32FileAccess::ReadAt(offset, buffer, count);
    }

private:
    std::function<void()> whileMoving_;
    int reads_ = 0;
};

} // namespace

// As an editor that watches the file holds it: open for reading, sharing
// reading and writing. The reader reads once before the line begins, and
// reads the whole file again while the line stands half-moved.
TEST_F(LogFileTest, AReaderThatSharesTheFileNeitherBlocksTheLineNorIsBlockedByIt)
{
    const std::string old = Pattern(3 * kInsertStep + 11); // a move of several steps
    ASSERT_TRUE(WriteWholeFile(path_, old));
    UniqueHandle reader(CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader.IsValid());
    UniqueHandle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle moving(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle readDuringMove(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    std::atomic<int> reads{0}, failedReads{0};
    auto readAt = [&](LONG at) {
        char buffer[4096];
        DWORD got = 0;
        // The explicit offset makes a read independent of where the handle's file pointer stands.
        OVERLAPPED where = {};
        where.Offset = static_cast<DWORD>(at);
        // The conditional picks which of the two counters to raise. A read that succeeds but
        // returns no bytes counts as failed.
        ++(ReadFile(reader.Get(), buffer, sizeof(buffer), &got, &where) && got > 0 ? reads : failedReads);
    };
    std::thread watcher([&] {
        readAt(0);
        SetEvent(ready.Get());
        if (WaitForSingleObject(moving.Get(), 10000) != WAIT_OBJECT_0)
            return;
        // Takes up to 4096 bytes at every 65536th offset, so the number of reads is the old size
        // divided by 65536, rounded up. With the read made before the line began, that is the
        // total expected below.
        for (LONG at = 0; at < static_cast<LONG>(old.size()); at += 65536)
            readAt(at);
        SetEvent(readDuringMove.Get());
    });
    const bool readerBegan = WaitForSingleObject(ready.Get(), 10000) == WAIT_OBJECT_0;
    bool readerCameIn = false;
    if (readerBegan) {
        // The third argument stands in for the insertion step: it receives the opened file and the
        // finished line, and runs the usual InsertTextLine through the pausing wrapper. Both
        // threads wait at most ten seconds at a time, so a blocked reader ends in a failed
        // expectation instead of a hang.
        PrependLogFileLine("shared", path_, [&](HANDLE file, const Text& line) {
            PausedMidMove access(file, [&] {
                SetEvent(moving.Get());
                readerCameIn = WaitForSingleObject(readDuringMove.Get(), 10000) == WAIT_OBJECT_0;
            });
            return InsertTextLine(access, line);
        });
    }
    SetEvent(moving.Get()); // should the line never have reached its move
    // Has to come before the first ASSERT, which returns from the test on failure; destroying a
    // thread that is still joinable ends the whole program.
    watcher.join();
    ASSERT_TRUE(readerBegan) << "the reader never began";
    EXPECT_TRUE(readerCameIn) << "the reader could not read while the line was moved";
    EXPECT_EQ(reads, 1 + static_cast<int>((old.size() + 65535) / 65536));
    EXPECT_EQ(failedReads, 0) << "the insertion blocked the reader";

    // Read through the reader's own handle afterwards: the new content, whole.
    std::string seen;
    std::string buffer(65536, '\0');
    DWORD got = 0;
    // Reads with an explicit offset also move the pointer of a synchronous handle, so it must be
    // put back to the start before reading in sequence.
    SetFilePointer(reader.Get(), 0, nullptr, FILE_BEGIN);
    while (ReadFile(reader.Get(), &buffer[0], static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
        seen.append(buffer, 0, got);
    const size_t end = seen.find("\r\n") + 2;
    std::string stamp, text;
    ASSERT_TRUE(SplitLine(seen.substr(0, end), stamp, text)) << "the line was not written";
    EXPECT_EQ(text, "shared");
    EXPECT_TRUE(seen.substr(end) == old);
}

TEST_F(LogFileTest, ADeletedFileStartsAgainWithTheNextLine)
{
    PrependLogFileLine("one", path_);
    DeleteFileA(path_.c_str());
    PrependLogFileLine("two", path_);
    std::string stamp, text;
    ASSERT_TRUE(SplitLine(ReadWholeFile(path_), stamp, text));
    // Had the deletion failed, SplitLine would run the text on through the older line, so equality
    // also shows that the file began afresh.
    EXPECT_EQ(text, "two");
}

namespace {

// Passes every call to the real file but fails the chosen read or write, as a
// failing disk would, after letting a part-write reach the file.
class FailingFile : public Win32FileAccess {
public:
    FailingFile(HANDLE file, int failRead, int failWrite) : Win32FileAccess(file), failRead_(failRead), failWrite_(failWrite) {}
    bool ReadAt(int64_t offset, void* buffer, DWORD count) override
    {
        // Calls are numbered from 1, so passing 0 for a failure number means none fails. Only the
        // call with that number fails; later ones go through, which lets the insertion put the
        // file back.
        if (++reads_ == failRead_)
            return false;
        return Win32FileAccess::ReadAt(offset, buffer, count);
    }
    bool WriteAt(int64_t offset, const void* buffer, DWORD count) override
    {
        if (++writes_ == failWrite_) {
            // Half the bytes really land at the asked offset although the caller is told the write
            // failed. The insertion therefore cannot take a failed write to have left the file
            // untouched.
            Win32FileAccess::WriteAt(offset, buffer, count / 2);
            return false;
        }
        return Win32FileAccess::WriteAt(offset, buffer, count);
    }
    int Writes() const { return writes_; }
    int Reads() const { return reads_; }

private:
    int failRead_, failWrite_;
    int reads_ = 0, writes_ = 0;
};

struct InsertOutcome {
    bool inserted;
    int64_t position;
    int reads, writes;
};

// Runs one insertion at the given offset, bypassing PrependLogFileLine, so the line has no stamp.
// The file must exist already. The handle closes on return, before the callers read the file back;
// a small step makes even a short file move in several steps.
InsertOutcome InsertWithFailure(const std::string& path, int64_t at, int failRead, int failWrite,
                                size_t step = kInsertStep)
{
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    FailingFile access(file.Get(), failRead, failWrite);
    access.Seek(at);
    InsertOutcome outcome;
    outcome.inserted = InsertTextLine(access, "a line that must not damage the file", step);
    access.Position(outcome.position);
    outcome.reads = access.Reads();
    outcome.writes = access.Writes();
    return outcome;
}

} // namespace

TEST_F(LogFileTest, AFailureAnywhereInTheMoveLeavesTheOldContent)
{
    // Files several steps long, so the failures fall in the first, the middle and the last step.
    const struct {
        size_t size, step;
        // The size divided by the step, rounded up: 4 * 4096 + 999 bytes take four full steps and
        // one of 999 bytes, so five.
        int steps;
    } cases[] = {
        {4 * 4096 + 999, 4096, 5},
        {3 * kInsertStep + 5, kInsertStep, 4},
    };
    for (const auto& c : cases) {
        const std::string old = Pattern(c.size);
        const int64_t at = 0;
        ASSERT_TRUE(WriteWholeFile(path_, old));
        // Nothing fails in this run; its counts tell the loops below how many calls there are to
        // fail. The number of reads must equal the number of steps, or failing each read in turn
        // would not reach each step.
        InsertOutcome clean = InsertWithFailure(path_, at, 0, 0, c.step);
        ASSERT_TRUE(clean.inserted);
        ASSERT_EQ(clean.reads, c.steps) << c.size << " bytes in steps of " << c.step;

        // Every write and every read of a clean insertion, failed in turn.
        for (int failWrite = 1; failWrite <= clean.writes; ++failWrite) {
            // Written afresh every round, since the clean run changed the file and a damaged round
            // must not spoil the next.
            ASSERT_TRUE(WriteWholeFile(path_, old));
            InsertOutcome failed = InsertWithFailure(path_, at, 0, failWrite, c.step);
            EXPECT_FALSE(failed.inserted) << c.size << ": write " << failWrite;
            // A failed insertion also has to put the file position back where it stood before.
            EXPECT_EQ(failed.position, at) << c.size << ": write " << failWrite;
            EXPECT_TRUE(ReadWholeFile(path_) == old) << c.size << ": write " << failWrite << " damaged the file";
        }
        for (int failRead = 1; failRead <= clean.reads; ++failRead) {
            ASSERT_TRUE(WriteWholeFile(path_, old));
            InsertOutcome failed = InsertWithFailure(path_, at, failRead, 0, c.step);
            EXPECT_FALSE(failed.inserted) << c.size << ": read " << failRead;
            EXPECT_TRUE(ReadWholeFile(path_) == old) << c.size << ": read " << failRead << " damaged the file";
        }
    }
}

TEST_F(LogFileTest, AFileLargerThanOneStepMovesWhole)
{
    const std::string old = Pattern(2 * kInsertStep + 777);
    ASSERT_TRUE(WriteWholeFile(path_, old));
    PrependLogFileLine("big", path_);
    const std::string content = ReadWholeFile(path_);
    std::string stamp, text;
    ASSERT_TRUE(SplitLine(content.substr(0, content.find("\r\n") + 2), stamp, text));
    EXPECT_EQ(text, "big");
    EXPECT_TRUE(content.substr(content.find("\r\n") + 2) == old);
}

TEST_F(LogFileTest, InsertsInTheMiddleAtTheCurrentPosition)
{
    const std::string old = Pattern(9000);
    ASSERT_TRUE(WriteWholeFile(path_, old));
    ASSERT_TRUE(InsertWithFailure(path_, 5000, 0, 0).inserted);
    std::string line = "a line that must not damage the file\r\n";
    // The 5000 bytes in front stay where they are and the 4000 behind move up by the line's 38
    // bytes. InsertTextLine adds the line end itself.
    EXPECT_TRUE(ReadWholeFile(path_) == old.substr(0, 5000) + line + old.substr(5000));
}

// 32-bit positions would wrap past 2 GiB and write over the front of the file.
TEST_F(LogFileTest, PositionsBeyondTwoGibibytesStayWhereTheyAre)
{
    // The cast comes before the shift because 1 << 31 does not fit in a 32-bit int. The file ends
    // 8000 bytes behind the insertion point: 3000 of hole, then the 5000-byte tail.
    const int64_t length = (int64_t(1) << 31) + 9000;
    const int64_t at = (int64_t(1) << 31) + 1000;
    const std::string tail = Pattern(5000);
    UniqueHandle file(CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file.IsValid());
    Win32FileAccess access(file.Get());
    ASSERT_TRUE(access.WriteAt(length - 5000, tail.data(), 5000)); // the rest stays a hole
    ASSERT_TRUE(access.Seek(at));
    ASSERT_TRUE(InsertTextLine(access, "beyond"));

    int64_t newLength = 0;
    ASSERT_TRUE(access.Length(newLength));
    EXPECT_EQ(newLength, length + 8);
    // Filled with 'x' so that bytes a read failed to deliver cannot pass for the zeros expected
    // from the hole. The second buffer spans the 8-byte line, the 3000 zeros and the tail, which
    // therefore starts at 3008.
    std::string front(4096, 'x'), around(8 + 3000 + 5000, 'x');
    ASSERT_TRUE(access.ReadAt(0, &front[0], 4096));
    EXPECT_EQ(front, std::string(4096, '\0')) << "the front of the file was written";
    ASSERT_TRUE(access.ReadAt(at, &around[0], static_cast<DWORD>(around.size())));
    EXPECT_EQ(around.substr(0, 8), "beyond\r\n");
    EXPECT_EQ(around.substr(8, 3000), std::string(3000, '\0'));
    EXPECT_TRUE(around.substr(3008) == tail);
}

// A file system with no room left: the line that does not fit leaves the file as it was.
TEST(LogFileOnAFullDisk, TheLineThatDoesNotFitLeavesTheFileAsItWas)
{
    const char* smallDisk = getenv("QV_SMALL_DISK");
    if (!smallDisk)
        GTEST_SKIP() << "QV_SMALL_DISK names a small tmpfs only inside the test sandbox";
    const std::string dir = WindowsPathOf(smallDisk);
    std::string path = dir + "\\ping日志.log", filler = dir + "\\filler";
    // This folder is not a TempDir, so a run that stopped early may have left its files and filled
    // the disk.
    DeleteFileA(path.c_str());
    DeleteFileA(filler.c_str());

    // Whole pages, so the file has no slack at its end for the new line to slip into.
    const std::string old = Pattern(4 * 4096);
    ASSERT_TRUE(WriteWholeFile(path, old));
    bool full = false;
    {
        UniqueHandle fill(CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(fill.IsValid());
        std::string page(4096, 'f');
        DWORD written = 0;
        // A failed write and a short one both count as full. The limit of 64 pages, 256 KiB, keeps
        // the loop from running on when the disk is larger than expected.
        for (int i = 0; i < 64 && !full; ++i)
            full = !WriteFile(fill.Get(), page.data(), 4096, &written, nullptr) || written != 4096;
    }
    ASSERT_TRUE(full) << "the small disk never filled up";

    PrependLogFileLine("this line finds no room", path);
    EXPECT_TRUE(ReadWholeFile(path) == old) << "the file changed on a full disk";

    DeleteFileA(filler.c_str());
    // With the filler gone the same call succeeds, so the refusal above came from the lack of room
    // and left the file usable.
    PrependLogFileLine("room again", path);
    std::string content = ReadWholeFile(path);
    EXPECT_NE(content.find("   room again\r\n"), std::string::npos);
    EXPECT_TRUE(content.substr(content.find("\r\n") + 2) == old);
    DeleteFileA(path.c_str());
}

// Measurement runs with the real window: www.baidu.com is 127.0.0.1 in the
// tests' hosts file, and a server of the test listens on port 80 there.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "common/program_texts.h"
#include "common/unique_handle.h"
#include "probe/counter_clock.h"
#include "probe/resolve.h"
#include "probe/result_line.h"
#include "report/figures/log_stats.h"
#include "report/findings/rules.h"
#include "report/read/encoding.h"
#include "report/read/log_reader.h"
#include "report/read/log_record.h"
#include "tests/support/box_text.h"
#include "tests/support/connection_counter.h"
#include "tests/support/full_queue.h"
#include "tests/support/late_dns.h"
#include "tests/support/loopback_server.h"
#include "tests/support/pump.h"
#include "tests/support/temp_dir.h"
#include "tests/support/threads.h"
#include "tests/support/window_fixture.h"

namespace {

int CountLines(const std::string& text)
{
    int lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    return lines;
}


// A stopped worker is gone within milliseconds; these bounds are for faults
// that keep it for good (a wait the stop does not end, a worker left waiting
// on another), never for how prompt a stop is: the servers' order of events
// shows that.
constexpr int kWorkerEndsWithinMs = 3000;
// Closing the program waits for nothing but a log line under way.
constexpr DWORD kCloseWithinMs = 3000;

class RunControl : public MainWindowFixture {
protected:
    void Press() { SendMessageA(ControlHandle(kButton1), BM_CLICK, 0, 0); }
    std::string Box() { return Text(ControlHandle(kLogEdit)); }
    std::string File() { return ReadWholeFile(LogFilePath()); }
    std::string Caption() { return Text(ControlHandle(kButton1)); }
    void SetInterval(const char* text) { SetWindowTextA(ControlHandle(kInterval), text); }

    // The stopped worker ends (a log line it had begun is finished first),
    // and after that nothing more reaches the box or the file.
    void ExpectNothingMoreFor(int milliseconds)
    {
        EXPECT_TRUE(WorkersEnd()) << "the stopped worker lives on";
        std::string box = Box(), file = File();
        int accepted = server_.Accepted();
        PumpFor(milliseconds);
        EXPECT_EQ(Box(), box);
        EXPECT_EQ(File(), file);
        EXPECT_EQ(server_.Accepted(), accepted) << "a connection after the worker ended";
    }

    // Back to the threads there were with the window open and no run.
    bool WorkersEnd(int threads = -1)
    {
        const int idle = threads < 0 ? threads_ : threads;
        return PumpUntil([&] { return ThreadCount() == idle; }, kWorkerEndsWithinMs);
    }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        threads_ = ThreadCount();
    }

    LoopbackServer server_{behaviours::CaptureAndAnswer};
    int threads_ = 0; // with the window open and no run
};

} // namespace

TEST_F(RunControl, APressStartsAndTheNextStops)
{
    ASSERT_TRUE(server_.IsListening());
    SetInterval("50");
    Press();
    EXPECT_EQ(Caption(), texts::kStop);
    ASSERT_TRUE(PumpUntil([&] { return CountLines(Box()) >= 3; }));
    Press();
    EXPECT_EQ(Caption(), texts::kStart);
    ExpectNothingMoreFor(800);

    // Each written line was shown first: a stop between showing a line and
    // writing it leaves the newest shown line unwritten, nothing else.
    std::string box = Box(), file = File();
    const int shown = CountLines(box), written = CountLines(file);
    ASSERT_TRUE(written == shown || written == shown - 1) << shown << " shown, " << written << " written";
    const std::string newestWritten = LinesOf(box)[written - 1];
    LogEntry firstInFile{};
    ASSERT_TRUE(ParseLogRecord(file.substr(0, file.find("\r\n")), firstInFile)) << file.substr(0, 80);
    EXPECT_EQ(FormatResultLine(firstInFile.result), newestWritten);
    EXPECT_EQ(newestWritten.rfind(texts::kConnectDelay, 0), 0u) << newestWritten;
    for (const std::string& request : server_.Requests())
        EXPECT_EQ(request.rfind("GET /123 HTTP/1.1\r\n", 0), 0u);
}

TEST_F(RunControl, OnlyTheExactStopCaptionCountsAsRunning)
{
    SetWindowTextA(ControlHandle(kButton1), "停止 ");
    Press();
    EXPECT_EQ(Caption(), texts::kStop) << "a caption other than 停止 starts a run";
    ASSERT_TRUE(PumpUntil([&] { return CountLines(Box()) >= 1; }));
    Press();
    EXPECT_EQ(Caption(), texts::kStart);
}

TEST_F(RunControl, ASecondRunReadsBothBoxesAndResolvesAgain)
{
    LoopbackServer other(behaviours::CaptureAndAnswer, "127.0.0.5");
    ASSERT_TRUE(other.IsListening());
    SetInterval("60000");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return CountLines(Box()) == 1; }));
    Press();
    EXPECT_EQ(server_.Accepted(), 1) << "one probe, then the long pause";

    // one.quorvex.test is 127.0.0.5; the disabled box's text can still be set from code.
    SetWindowTextA(ControlHandle(kAddress), "one.quorvex.test");
    SetInterval("0");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return other.Accepted() >= 5; }));
    Press();
    EXPECT_EQ(server_.Accepted(), 1);
    EXPECT_LE(CountLines(File()), 1 + other.Accepted());
}

TEST_F(RunControl, AnUnresolvableAddressStillRunsAndLogsTheFailure)
{
    SetWindowTextA(ControlHandle(kAddress), "missing.quorvex.invalid");
    SetInterval("0");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return CountLines(Box()) >= 3; }));
    Press();
    EXPECT_EQ(Box().substr(0, 10), std::string(texts::kConnectFailed) + "\r\n");
    EXPECT_NE(File().find(std::string(texts::kLogGap) + texts::kConnectFailed + "\r\n"), std::string::npos);
    EXPECT_EQ(server_.Accepted(), 0);
}

TEST_F(RunControl, AStopDuringThePauseEndsTheRun)
{
    SetInterval("60000"); // a worker that waited out its pause would outlive every bound here
    Press();
    ASSERT_TRUE(PumpUntil([&] { return CountLines(Box()) == 1 && CountLines(File()) == 1; }));
    EXPECT_EQ(ThreadCount(), threads_ + 1);
    Press();
    EXPECT_TRUE(WorkersEnd()) << "the worker stayed in its pause";
    ExpectNothingMoreFor(300);
    EXPECT_EQ(CountLines(Box()), 1);
    EXPECT_EQ(server_.Accepted(), 1);
}

TEST_F(RunControl, AProbeCutShortByAStopIsNeverShownOrWritten)
{
    LoopbackServer silent(behaviours::CaptureThenStaySilent, "127.0.0.5");
    ASSERT_TRUE(silent.IsListening());
    SetWindowTextA(ControlHandle(kAddress), "one.quorvex.test");
    const int threads = ThreadCount(); // the server's own thread included
    Press();
    ASSERT_TRUE(PumpUntil([&] { return silent.Accepted() == 1; }));
    Press();
    EXPECT_EQ(Caption(), texts::kStart);
    // The worker leaves without using the result; past the answer wait, a line would have come.
    EXPECT_TRUE(WorkersEnd(threads));
    PumpFor(1200);
    EXPECT_EQ(Box(), "");
    EXPECT_EQ(GetFileAttributesA(LogFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(RunControl, ANewRunMayFollowAStopAtOnce)
{
    // The first run hangs in a connect that only a stop ends (one.quorvex.test
    // is 127.0.0.5, whose accept queue is full): a new run that waited for
    // anything of it would never begin.
    FullQueueListener queue("127.0.0.5");
    ASSERT_TRUE(queue.IsReady() && server_.IsListening());
    SetWindowTextA(ControlHandle(kAddress), "one.quorvex.test");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return ThreadCount() == threads_ + 1; }));
    PumpFor(200);
    Press();
    SetWindowTextA(ControlHandle(kAddress), texts::kProbeHost);
    SetInterval("0");
    Press();
    EXPECT_TRUE(PumpUntil([&] { return server_.Accepted() >= 3 && CountLines(Box()) >= 3; }, kWorkerEndsWithinMs))
        << "the new run waited for the stopped one";
    Press();
    EXPECT_TRUE(WorkersEnd());
    EXPECT_EQ(Box().find(texts::kConnectFailed), std::string::npos) << "the stopped run's line appeared";
    const FullQueueListener::Late late = queue.FreeAndWatch();
    EXPECT_FALSE(late.connected) << "the stopped connect still completed";
}

TEST_F(RunControl, AStopBeforeTheWorkerHasReadTheBoxesEndsTheRunBeforeAnyProbe)
{
    // Both presses are handled before this thread serves the worker's read of 地址,
    // so the worker finds its run stopped while it is still setting up.
    Press();
    Press();
    EXPECT_EQ(Caption(), texts::kStart);
    EXPECT_TRUE(WorkersEnd()) << "the stopped worker lives on";
    PumpFor(300);
    EXPECT_EQ(server_.Accepted(), 0) << "a stopped run probed";
    EXPECT_EQ(Box(), "");
}

TEST_F(RunControl, AStopDuringAConnectEndsTheWorkerAndNothingIsSentLater)
{
    // one.quorvex.test is 127.0.0.5, whose accept queue is full: the connect hangs.
    FullQueueListener queue("127.0.0.5");
    ASSERT_TRUE(queue.IsReady());
    SetWindowTextA(ControlHandle(kAddress), "one.quorvex.test");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return ThreadCount() == threads_ + 1; }));
    PumpFor(300);
    Press();
    EXPECT_TRUE(WorkersEnd()) << "the worker outlived its stop";
    const FullQueueListener::Late late = queue.FreeAndWatch();
    EXPECT_FALSE(late.connected) << "the stopped connect still completed";
    EXPECT_EQ(late.sent, "");
    EXPECT_EQ(Box(), "");
}

TEST_F(RunControl, AStopWhileTheAnswerIsAwaitedClosesTheConnectionAtOnce)
{
    // The press comes about 100 ms after the request, the answer 800 ms after
    // it: a worker that went on waiting would have the answer sent.
    behaviours::LateAnswerWatch watch;
    LoopbackServer slow(behaviours::AnswerLateUnlessClosed(800, watch), "127.0.0.5");
    ASSERT_TRUE(slow.IsListening());
    const int threads = ThreadCount(); // the server's own thread included
    SetWindowTextA(ControlHandle(kAddress), "one.quorvex.test");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return watch.requestAt != 0; }));
    PumpFor(100);
    const int64_t pressedAt = ReadCounter();
    Press();
    ASSERT_TRUE(PumpUntil([&] { return watch.closedAt != 0 || watch.answered; })) << "the server never saw the close";
    EXPECT_FALSE(watch.answered) << "the answer went out before the stopped probe closed";
    EXPECT_GE(CounterMilliseconds(pressedAt, watch.closedAt, CounterFrequency()), 0) << "closed before the press";
    EXPECT_TRUE(WorkersEnd(threads)) << "the worker outlived its stop";
    PumpFor(900);
    EXPECT_EQ(Box(), "");
    EXPECT_EQ(GetFileAttributesA(LogFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(RunControl, StopAndStartAtOnceNeverOverlapTwoConnections)
{
    // Answers that come at once, mid-way and late, so the presses land in every step; rounds go on past
    // the twelfth until more than twelve connections were made, as a loaded machine makes fewer a round.
    static const int kDelays[] = {0, 120, 40, 300, 0, 200, 80};
    ConnectionCounter counter("127.0.0.5", kDelays, 7);
    ASSERT_TRUE(counter.IsListening());
    const int threads = ThreadCount(); // the server's own thread included
    SetWindowTextA(ControlHandle(kAddress), "one.quorvex.test");
    SetInterval("0");
    Press();
    for (int round = 0; round < 12 || (counter.Accepted() <= 12 && round < 200); ++round) {
        PumpFor(100 + 10 * (round % 10));
        Press(); // 停止
        Press(); // 开始, at once
    }
    Press();
    EXPECT_TRUE(WorkersEnd(threads)) << "a worker outlived the last stop";
    EXPECT_GT(counter.Accepted(), 12);
    EXPECT_EQ(counter.MostOpenAtOnce(), 1) << "two probe connections were open at once";
}

TEST_F(RunControl, EachStopBringsTheThreadCountBack)
{
    static const int kDelays[] = {150, 0, 60};
    ConnectionCounter counter("127.0.0.5", kDelays, 3);
    ASSERT_TRUE(counter.IsListening());
    const int threads = ThreadCount(); // the server's own thread included
    SetWindowTextA(ControlHandle(kAddress), "one.quorvex.test");
    SetInterval("0");
    for (int round = 0; round < 8; ++round) {
        Press();
        PumpFor(60 + 25 * round);
        Press();
        EXPECT_TRUE(WorkersEnd(threads)) << "round " << round;
    }
    EXPECT_EQ(counter.MostOpenAtOnce(), 1);
}

TEST_F(RunControl, TheProgramsLogBoxIsEmptiedOnlyOnceItHoldsMoreThan50000Characters)
{
    SetInterval("60000"); // one line per run
    const struct {
        int held;
        bool emptied;
    } cases[] = {{50000, false}, {50001, true}};
    for (const auto& c : cases) {
        const std::string held = LogLikeBoxText(c.held);
        SetWindowTextA(ControlHandle(kLogEdit), held.c_str());
        ASSERT_EQ(GetWindowTextLengthA(ControlHandle(kLogEdit)), c.held);
        Press();
        ASSERT_TRUE(PumpUntil([&] { return Box() != held; })) << c.held;
        Press();
        const std::string box = Box();
        if (c.emptied) {
            EXPECT_EQ(box.find('a'), std::string::npos) << c.held << ": the old text stayed";
            EXPECT_EQ(CountLines(box), 1) << c.held;
        } else {
            ASSERT_TRUE(box.size() > held.size() && box.compare(0, held.size(), held) == 0)
                << c.held << ": the box was emptied";
            EXPECT_EQ(CountLines(box.substr(held.size())), 1) << c.held;
        }
    }
}

TEST_F(RunControl, EditingTheIntervalDuringARunChangesNothingUntilTheNextRun)
{
    SetInterval("1000");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return server_.Accepted() == 1; }));
    SetInterval("0");
    PumpFor(1000);
    const int during = server_.Accepted();
    EXPECT_LE(during, 4) << "the run took up the edited interval";
    Press();
    Press();
    // 20 probes at 1000 ms take 20 s; at 0 ms a few hundred ms.
    EXPECT_TRUE(PumpUntil([&] { return server_.Accepted() >= during + 20; }, 10000)) << "the next run kept the old one";
    Press();
}

namespace {

// The sandbox's hosts file, changed for one test and put back afterwards.
class HostsFile {
public:
    explicit HostsFile(const char* hostPath) : path_(hostPath ? WindowsPathOf(hostPath) : ""), old_(ReadWholeFile(path_)) {}
    ~HostsFile()
    {
        if (!path_.empty())
            WriteWholeFile(path_, old_);
    }
    bool Usable() const { return !path_.empty() && !old_.empty(); }
    // Rewrites the same file (the bind mount holds its inode) with one name moved.
    bool Move(const std::string& line, const std::string& movedLine)
    {
        std::string content = old_;
        size_t at = content.find(line);
        return at != std::string::npos && WriteWholeFile(path_, content.replace(at, line.size(), movedLine));
    }

private:
    std::string path_;
    std::string old_;
};

} // namespace

TEST_F(RunControl, TheAddressIsResolvedOncePerRun)
{
    HostsFile hosts(getenv("QV_HOSTS_FILE"));
    if (!hosts.Usable())
        GTEST_SKIP() << "QV_HOSTS_FILE names the hosts file only inside the test sandbox";
    LoopbackServer before(behaviours::Answer, "127.0.0.5"), after(behaviours::Answer, "127.0.0.6");
    ASSERT_TRUE(before.IsListening() && after.IsListening());
    SetWindowTextA(ControlHandle(kAddress), "moving.quorvex.test");
    SetInterval("50");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return before.Accepted() >= 2; }));
    ASSERT_TRUE(hosts.Move("127.0.0.5\tmoving.quorvex.test", "127.0.0.6\tmoving.quorvex.test"));
    ASSERT_EQ(ResolveHostToIPv4Text("moving.quorvex.test"), "127.0.0.6") << "the name service did not see the change";
    const int seen = before.Accepted();
    EXPECT_TRUE(PumpUntil([&] { return before.Accepted() >= seen + 3; })) << "the run stopped probing its address";
    Press();
    EXPECT_EQ(after.Accepted(), 0) << "the run resolved the name again";
    Press();
    EXPECT_TRUE(PumpUntil([&] { return after.Accepted() >= 1; })) << "the next run kept the old address";
    Press();
}

TEST_F(RunControl, ClosingTheWindowDuringARunEndsItCleanly)
{
    SetInterval("300");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return CountLines(Box()) >= 2; }));
    SendMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window_));
    // The run ends with the close, not with the message loop: a worker that
    // lived on until then would leave its pause and connect and send once more.
    const int accepted = server_.Accepted();
    const std::string written = File();
    PumpFor(1000);
    EXPECT_EQ(server_.Accepted(), accepted) << "the run went on after the close";
    EXPECT_EQ(File(), written);
    DWORD start = GetTickCount();
    App().Close();
    EXPECT_LT(GetTickCount() - start, kCloseWithinMs);
    std::string file = File();
    Sleep(300);
    EXPECT_EQ(File(), file) << "a line was written after the close";
    // The file holds whole lines only.
    EXPECT_EQ(file.size() >= 2 ? file.substr(file.size() - 2) : "", "\r\n");
}

TEST_F(RunControl, AStopDuringASlowLookupEndsTheRunAndTheNextWaitsForItsOwnLookupAlone)
{
    // slow.quorvex.test is in no hosts file: the test's name server holds
    // every answer until all four runs have asked, then gives the first three
    // 127.0.0.6 and the fourth 127.0.0.5. Three runs are stopped during their
    // lookups and a fourth goes on. A run that waited for an earlier run's
    // lookup would never ask while the answers are held: each run's query is
    // waited for as an event, with a deadline well inside the sandbox
    // resolver's 30 s, so however slow load makes a press, only that fault fails it.
    static const int kAtOnce[] = {0};
    constexpr int kAskWithinMs = 15000;
    LateDns dns(LateDns::kUntilReleased, {"127.0.0.6", "127.0.0.6", "127.0.0.6", "127.0.0.5"});
    ConnectionCounter stopped("127.0.0.6", kAtOnce, 1), last("127.0.0.5", kAtOnce, 1);
    ASSERT_TRUE(dns.IsListening() && stopped.IsListening() && last.IsListening());
    const int threads = ThreadCount(); // the servers' own threads included
    SetWindowTextA(ControlHandle(kAddress), "slow.quorvex.test");
    SetInterval("0");
    for (int run = 1; run <= 4; ++run) {
        Press();
        ASSERT_TRUE(PumpUntil([&] { return dns.Queries() == run; }, kAskWithinMs))
            << "run " << run << " did not ask while the earlier lookups were unanswered";
        if (run < 4)
            Press();
    }
    dns.Release();
    EXPECT_TRUE(PumpUntil([&] { return last.Accepted() >= 3; }, kAskWithinMs)) << "the last run never probed its address";
    Press();
    EXPECT_TRUE(PumpUntil([&] { return dns.Answered() == 4; }, kAskWithinMs)) << "queries " << dns.Queries() << ", answered " << dns.Answered();
    EXPECT_TRUE(WorkersEnd(threads)) << "a worker or a lookup's thread outlived the lookups";
    EXPECT_EQ(stopped.Accepted(), 0) << "a stopped run probed the address its lookup found";
    EXPECT_EQ(last.MostOpenAtOnce(), 1);
}

namespace {

// A log file is whole when it is nothing but complete lines.
bool IsWhole(const std::string& file)
{
    return file.find('\0') == std::string::npos && (file.empty() || file.compare(file.size() - 2, 2, "\r\n") == 0) &&
           CountLines(file) == static_cast<int>(std::count(file.begin(), file.end(), '\n'));
}

} // namespace

TEST(ClosingTheProgram, EveryWayEndsItWithCodeZeroAndAWholeLogFile)
{
    const struct {
        const char* name;
        void (*close)(HWND window);
    } ways[] = {
        {"Esc", [](HWND) { PressKey(VK_ESCAPE); }},
        {"Alt+F4", [](HWND) { PressKey(VK_F4, false, false, true); }},
        // What the close button and the system menu's Close send.
        {"SC_CLOSE", [](HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    // The first answer comes at once, the second late: a run is in its pause
    // after one line, or inside its second probe once two connections came.
    static const int kDelays[] = {0, 5000};
    const struct {
        const char* name;
        const char* interval;
        int connections;
    } states[] = {{"in a pause", "60000", 1}, {"in a probe", "0", 2}};
    for (const auto& state : states) {
        for (const auto& way : ways) {
            ConnectionCounter counter("127.0.0.5", kDelays, 2);
            ASSERT_TRUE(counter.IsListening());
            ProgramUnderTest program;
            ASSERT_TRUE(program.Ready()) << way.name << " " << state.name;
            SetWindowTextA(program.Control(kAddress), "one.quorvex.test");
            SetWindowTextA(program.Control(kInterval), state.interval);
            SendMessageA(program.Control(kButton1), BM_CLICK, 0, 0);
            ASSERT_TRUE(PumpUntil([&] {
                return counter.Accepted() == state.connections && CountLines(ReadWholeFile(LogFilePath())) == 1;
            })) << way.name << " " << state.name;
            PumpFor(100);
            HWND window = program.Window();
            way.close(window);
            EXPECT_TRUE(PumpUntil([window] { return !IsWindow(window); })) << way.name << " " << state.name;
            MSG quit = {};
            EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << way.name << " " << state.name;
            EXPECT_EQ(quit.wParam, 0u) << way.name << " " << state.name;
            const DWORD start = GetTickCount();
            program.App().Close();
            EXPECT_LT(GetTickCount() - start, kCloseWithinMs) << way.name << " " << state.name;
            const std::string file = ReadWholeFile(LogFilePath());
            EXPECT_TRUE(IsWhole(file)) << way.name << " " << state.name;
            EXPECT_EQ(CountLines(file), 1) << way.name << " " << state.name;
        }
    }
}

namespace {

// The run's lines stand in front of an old content of x's, which has no line
// end of its own: whole means nothing but complete lines, then that content unchanged.
bool IsWholeInFrontOf(const std::string& file, size_t oldSize)
{
    if (file.size() < oldSize || file.find_first_not_of('x', file.size() - oldSize) != std::string::npos)
        return false;
    const std::string lines = file.substr(0, file.size() - oldSize);
    return IsWhole(lines) && lines.find('x') == std::string::npos;
}

// While a line is moved in, the file has grown by it, but its front still
// shows the lines before it; the move's last step aside, which this misses.
bool LineUnderWay(const std::string& path, size_t oldSize)
{
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size = {};
    std::string front(65536, '\0');
    DWORD got = 0;
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size) ||
        !ReadFile(file.Get(), &front[0], static_cast<DWORD>(front.size()), &got, nullptr))
        return false;
    const size_t lines = front.find('x');
    return lines != std::string::npos && lines < got && static_cast<uint64_t>(size.QuadPart) > lines + oldSize;
}

} // namespace

TEST(EndOfTheSession, EndsTheRunAndReturnsOnlyOnceNoLogLineIsHalfWritten)
{
    // A log big enough that each line takes a while to move in; the session
    // ends, as Windows ends it, while one is under way. Once WM_ENDSESSION has
    // returned the system may end the process at any moment.
    constexpr size_t kOldSize = size_t(128) << 20;
    LoopbackServer server(behaviours::Answer);
    ProgramUnderTest program;
    ASSERT_TRUE(server.IsListening() && program.Ready());
    ASSERT_TRUE(WriteWholeFile(LogFilePath(), std::string(kOldSize, 'x')));
    SetWindowTextA(program.Control(kInterval), "0");
    SendMessageA(program.Control(kButton1), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return LineUnderWay(LogFilePath(), kOldSize); }, 20000)) << "no line seen under way";
    HWND window = program.Window();
    EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE) << "the session may end";
    SendMessageA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    const std::string file = ReadWholeFile(LogFilePath());
    EXPECT_TRUE(IsWholeInFrontOf(file, kOldSize)) << "the session ended with a line half-written";
    // And the program ends by itself, with code 0, where the system lets it.
    EXPECT_FALSE(IsWindow(window));
    MSG quit = {};
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(quit.wParam, 0u);
    PumpFor(300);
    EXPECT_EQ(ReadWholeFile(LogFilePath()).size(), file.size()) << "a line was begun after the session ended";
    DeleteFileA(LogFilePath().c_str());
}

// The report's reader while the program writes its log as fast as it can, in front of a log of many
// MiB: six reads, on a thread of their own while the window is served, each whole, none skipping a line.
TEST(ReadWhileWriting, TheLogReadAgainAndAgainWhileTheProgramWritesSkipsNoLine)
{
    constexpr int kOld = 400000; // about 20 MiB: read in two parts
    std::string old;
    for (int i = 0; i < kOld; ++i) {
        ResultFields result;
        result.kind = ResultFields::kSuccess;
        result.connectMs = 1 + i % 5;
        result.receiveMs = 2 + i % 17;
        result.bytes = 2;
        old += FormatLogRecord(SecondsOf({2026, 12, 1, 0, 0, 0}) - i, result);
    }
    LoopbackServer server(behaviours::Answer);
    ProgramUnderTest program;
    ASSERT_TRUE(server.IsListening() && program.Ready());
    ASSERT_TRUE(WriteWholeFile(LogFilePath(), old));
    SetWindowTextA(program.Control(kInterval), "0");
    SendMessageA(program.Control(kButton1), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return ReadWholeFile(LogFilePath()).size() > old.size() + 200; }, 20000))
        << "the program wrote no line";
    struct Read {
        ReadOutcome outcome;
        int64_t probes;
    };
    std::vector<Read> reads;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (int k = 0; k < 6; ++k) {
            LogStats stats(60, kOutageSeconds);
            const ReadOutcome outcome = ReadLogFile(WideOf(LogFilePath()), stats, nullptr, 2);
            reads.push_back({outcome, stats.Counts().Probes()});
        }
        done = true;
    });
    const bool ended = PumpUntil([&] { return done.load(); }, 120000);
    reader.join();
    SendMessageA(program.Control(kButton1), BM_CLICK, 0, 0);
    ASSERT_TRUE(ended) << "the reads did not end";
    LogStats after(60, kOutageSeconds);
    ReadLogFile(WideOf(LogFilePath()), after);
    int64_t reread = 0;
    for (size_t k = 0; k < reads.size(); ++k) {
        EXPECT_EQ(reads[k].outcome.status, ReadOutcome::kWhole) << "read " << k;
        EXPECT_EQ(reads[k].outcome.skipped, 0) << "read " << k;
        EXPECT_GT(reads[k].probes, kOld) << "read " << k;
        EXPECT_LE(reads[k].probes, after.Counts().Probes()) << "read " << k;
        reread += reads[k].outcome.reread;
    }
    std::cout << after.Counts().Probes() - kOld << " lines written, " << reread << " blocks read again\n";
    DeleteFileA(LogFilePath().c_str());
}

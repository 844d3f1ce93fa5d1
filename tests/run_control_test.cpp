// Measurement runs with the real window: www.baidu.com is 127.0.0.1 in the
// tests' hosts file, and a server of the test listens on port 80 there.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/main_window.h"
#include "common/texts.h"
#include "tests/support/loopback_server.h"
#include "tests/support/pump.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_fixture.h"

namespace {

int CountLines(const std::string& text)
{
    int lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

int ThreadCount()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

class RunControl : public MainWindowFixture {
protected:
    void Press() { SendMessageA(ControlHandle(kButton1), BM_CLICK, 0, 0); }
    std::string Box() { return Text(ControlHandle(kLogEdit)); }
    std::string File() { return ReadWholeFile(LogFilePath()); }
    std::string Caption() { return Text(ControlHandle(kButton1)); }
    void SetInterval(const char* text) { SetWindowTextA(ControlHandle(kInterval), text); }

    // Nothing more reaches the box or the file for a while after a stop.
    void ExpectNothingMoreFor(int milliseconds)
    {
        std::string box = Box(), file = File();
        int accepted = server_.Accepted();
        PumpFor(milliseconds);
        EXPECT_EQ(Box(), box);
        EXPECT_EQ(File(), file);
        EXPECT_LE(server_.Accepted(), accepted + 1) << "a probe under way at the stop may still connect";
    }

    LoopbackServer server_{behaviours::CaptureAndAnswer};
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

    // Each shown line is in the file, newest first, behind its timestamp.
    std::string box = Box(), file = File();
    ASSERT_EQ(CountLines(file), CountLines(box));
    std::string newestShown = box.substr(box.rfind("\r\n", box.size() - 3) + 2);
    newestShown.resize(newestShown.size() - 2);
    std::string firstInFile = file.substr(0, file.find("\r\n"));
    EXPECT_EQ(firstInFile.substr(firstInFile.find("   ") + 3), newestShown);
    EXPECT_EQ(newestShown.rfind(texts::kConnectDelay, 0), 0u) << newestShown;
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
    EXPECT_NE(File().find(std::string("   ") + texts::kConnectFailed + "\r\n"), std::string::npos);
    EXPECT_EQ(server_.Accepted(), 0);
}

TEST_F(RunControl, AStopDuringThePauseEndsTheRun)
{
    SetInterval("3000");
    const int threads = ThreadCount();
    Press();
    ASSERT_TRUE(PumpUntil([&] { return CountLines(Box()) == 1 && CountLines(File()) == 1; }));
    EXPECT_EQ(ThreadCount(), threads + 1);
    Press();
    EXPECT_TRUE(PumpUntil([&] { return ThreadCount() == threads; }, 500)) << "the worker leaves its pause at once";
    ExpectNothingMoreFor(3500);
    EXPECT_EQ(CountLines(Box()), 1);
    EXPECT_EQ(server_.Accepted(), 1);
}

TEST_F(RunControl, AProbeCutShortByAStopIsNeverShownOrWritten)
{
    LoopbackServer silent(behaviours::CaptureThenStaySilent, "127.0.0.5");
    ASSERT_TRUE(silent.IsListening());
    SetWindowTextA(ControlHandle(kAddress), "one.quorvex.test");
    const int threads = ThreadCount();
    Press();
    ASSERT_TRUE(PumpUntil([&] { return silent.Accepted() == 1; }));
    Press();
    EXPECT_EQ(Caption(), texts::kStart);
    // The worker finishes its receive wait, then leaves without using the result.
    EXPECT_TRUE(PumpUntil([&] { return ThreadCount() == threads; }, 3000));
    PumpFor(500);
    EXPECT_EQ(Box(), "");
    EXPECT_EQ(GetFileAttributesA(LogFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(RunControl, ANewRunMayFollowAStopAtOnce)
{
    LoopbackServer silent(behaviours::CaptureThenStaySilent, "127.0.0.5");
    SetWindowTextA(ControlHandle(kAddress), "one.quorvex.test");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return silent.Accepted() == 1; }));
    Press();
    // The stopped worker is still inside its receive wait; the new run must not wait for it.
    SetWindowTextA(ControlHandle(kAddress), texts::kProbeHost);
    SetInterval("0");
    DWORD start = GetTickCount();
    Press();
    ASSERT_TRUE(PumpUntil([&] { return CountLines(Box()) >= 3; }));
    EXPECT_LT(GetTickCount() - start, 900u);
    Press();
    PumpFor(1500);
    EXPECT_EQ(Box().find(texts::kReceiveFailed), std::string::npos) << "the stopped run's line appeared";
}

TEST_F(RunControl, ClosingTheWindowDuringARunEndsItCleanly)
{
    SetInterval("0");
    Press();
    ASSERT_TRUE(PumpUntil([&] { return CountLines(Box()) >= 3; }));
    SendMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window_));
    DWORD start = GetTickCount();
    CloseApplication();
    EXPECT_LT(GetTickCount() - start, 1000u);
    std::string file = File();
    Sleep(300);
    EXPECT_EQ(File(), file) << "a line was written after the close";
    // The file holds whole lines only.
    EXPECT_EQ(file.size() >= 2 ? file.substr(file.size() - 2) : "", "\r\n");
    OpenApplication(GetModuleHandleA(nullptr)); // TearDown closes it again
}

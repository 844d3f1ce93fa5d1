// The log view on a real multi-line edit box like the log box.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/log_view.h"
#include "app/window_text.h"
#include "common/unique_handle.h"
#include "tests/support/box_text.h"
#include "tests/support/pump.h"

namespace {

// Every test runs on its own real edit box, created by the thread that runs the test, with a fresh
// view attached to it.
class LogViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        box_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                               WS_OVERLAPPEDWINDOW | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                               0, 0, 360, 528, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(box_, nullptr);
        // Zero raises the control's text limit to the largest it allows; the tests below fill the
        // box past 50000 bytes, above an edit control's default.
        SendMessageA(box_, EM_LIMITTEXT, 0, 0);
        view_.Attach(box_, 50000);
    }
    void TearDown() override
    {
        // A test may have destroyed the box itself, so the handle can already be dead here.
        if (IsWindow(box_))
            DestroyWindow(box_);
    }

    std::string BoxText() const { return ReadWindowText(box_); }
    // The low word holds the selection's start and the high word its end, so two equal halves mean
    // a bare caret. Positions must fit in 16 bits, which the lengths used here do.
    DWORD Selection() const { return static_cast<DWORD>(SendMessageA(box_, EM_GETSEL, 0, 0)); }

    HWND box_ = nullptr;
    LogView view_;
};

// Both members are borrowed from the test's stack, so the thread has to end before the test
// returns.
struct AppendJob {
    LogView* view;
    HANDLE done;
};

DWORD WINAPI AppendTwenty(void* parameter)
{
    auto* job = static_cast<AppendJob*>(parameter);
    for (int i = 0; i < 20; ++i)
        job->view->Append("line\r\n");
    SetEvent(job->done);
    return 0;
}

} // namespace

TEST_F(LogViewTest, AppendsAtTheEndAndPutsTheCaretAtTheNewestLine)
{
    EXPECT_TRUE(view_.Append("first\r\n"));
    EXPECT_TRUE(view_.Append("second\r\n"));
    EXPECT_EQ(BoxText(), "first\r\nsecond\r\n");
    EXPECT_EQ(Selection(), MAKELONG(7, 7)); // the caret stands at the start of "second"
    EXPECT_EQ(view_.GetTextLength(), 15);
}

TEST_F(LogViewTest, UserSelectionIsDroppedAndTheTextStillGoesAtTheEnd)
{
    view_.Append("one\r\n");
    view_.Append("two\r\n");
    // Selects "ne" in the first line; text put in at the selection would overwrite it.
    SendMessageA(box_, EM_SETSEL, 1, 3);
    view_.Append("three\r\n");
    EXPECT_EQ(BoxText(), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(Selection(), MAKELONG(10, 10));
}

TEST_F(LogViewTest, AnAppendCannotBeUndone)
{
    view_.Append("line\r\n");
    SendMessageA(box_, EM_UNDO, 0, 0);
    EXPECT_EQ(BoxText(), "line\r\n");
}

TEST_F(LogViewTest, EmptiesOnlyWhenAboveTheMaximum)
{
    const struct {
        // The length before the append decides: 50000 grows to 50005, while 50001 is emptied first
        // and ends with the 5 new bytes alone.
        int held;
        bool emptied;
    } cases[] = {{50000, false}, {50001, true}};
    for (const auto& c : cases) {
        const std::string held = LogLikeBoxText(c.held);
        SetWindowTextA(box_, held.c_str());
        ASSERT_EQ(GetWindowTextLengthA(box_), c.held);
        view_.Append("new\r\n");
        if (c.emptied) {
            EXPECT_EQ(BoxText(), "new\r\n") << c.held;
            EXPECT_EQ(Selection(), MAKELONG(5, 5)) << "caret at the end after an emptying";
        } else {
            EXPECT_EQ(GetWindowTextLengthA(box_), c.held + 5) << c.held;
            EXPECT_EQ(BoxText().substr(c.held), "new\r\n");
            EXPECT_EQ(Selection(), MAKELONG(c.held, c.held));
        }
    }
}

TEST_F(LogViewTest, ADoubleByteCharacterCountsTwo)
{
    // 24000 characters of 连 and 1000 line breaks are 50000 bytes: held, not emptied; one more tips it over.
    std::string wide;
    for (int i = 0; i < 1000; ++i) {
        for (int j = 0; j < 24; ++j)
            wide += "连";
        wide += "\r\n";
    }
    SetWindowTextA(box_, wide.c_str());
    // Holds only under a double-byte code page; in UTF-8 the character takes three bytes and the
    // text would be 74000 long.
    ASSERT_EQ(view_.GetTextLength(), 50000);
    view_.Append("a");
    EXPECT_EQ(view_.GetTextLength(), 50001);
    view_.Append("b\r\n");
    EXPECT_EQ(BoxText(), "b\r\n");
}

TEST_F(LogViewTest, WithoutAWindowNothingIsSent)
{
    LogView unattached;
    EXPECT_FALSE(unattached.Append("x\r\n"));

    // The view still holds the handle of the window that is gone, a different case from never
    // having had one.
    DestroyWindow(box_);
    EXPECT_FALSE(view_.Append("x\r\n"));
}

TEST_F(LogViewTest, AppendsFromAnotherThreadReachTheBox)
{
    // The worker appends while this thread serves messages, as the UI thread does.
    UniqueHandle done(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    AppendJob job{&view_, done.Get()};
    UniqueHandle thread(CreateThread(nullptr, 0, AppendTwenty, &job, 0, nullptr));
    // A message sent from the worker is handled only while this thread retrieves messages, so a
    // plain blocking wait here could leave both threads waiting for each other.
    EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(done.Get(), 0) == WAIT_OBJECT_0; }, 10000));
    WaitForSingleObject(thread.Get(), 5000);
    EXPECT_EQ(view_.GetTextLength(), 20 * 6);
}

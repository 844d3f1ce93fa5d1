// The real main window under Wine: its shape, its controls, its colours and
// its keyboard rules, driven by real key presses.
#include <windows.h>

#include <imm.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/window_text.h"
#include "common/gdi_guards.h"
#include "common/program_texts.h"
#include "probe/web_probe.h"
#include "tests/support/loopback_server.h"
#include "tests/support/pump.h"
#include "tests/support/window_fixture.h"

namespace {

// One row of the layout table. The name labels failure messages, and the rectangle is in the
// parent's client coordinates so that it can be compared directly with what RectInParent returns.
struct ExpectedControl {
    Control control;
    const char* name;
    const char* className;
    RECT rect; // left, top, right, bottom in the window's client area
    int id;
    const char* text;
};

// The rows run from the last created control to the first, so the ids fall from 160 to 100, the
// reverse of the Z order walked in ControlsStandWhereTheTableSays. The row order has no effect on
// the checks, as each control is looked up by its Control value.
const ExpectedControl kExpected[] = {
    {kLabel3, "标签3", "QuorvexLabel", {8, 568, 368, 592}, 160,
     " 添加至代理工具可测试线路质量，日志在运行目录\\ping日志.log"},
    {kLabel2, "标签2", "QuorvexLabel", {8, 14, 32, 30}, 150, "地址"},
    {kLabel1, "标签1", "QuorvexLabel", {231, 14, 255, 30}, 140, "间隔"},
    {kInterval, "间隔", "Edit", {264, 8, 312, 36}, 130, "500"},
    {kButton1, "按钮1", "Button", {320, 9, 368, 33}, 120, "开始"},
    {kAddress, "地址", "Edit", {48, 8, 224, 36}, 110, "www.baidu.com"},
    {kLogEdit, "日志编辑框", "Edit", {8, 40, 368, 568}, 100, ""},
};

using TheMainWindow = MainWindowFixture;

// GetWindowLongA returns a signed LONG. The cast makes the style unsigned, so it can be masked and
// compared with DWORD constants without mixing signs.
DWORD Style(HWND window)
{
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}

RECT RectInParent(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    // GetWindowRect gives screen coordinates, and a null source window means the screen here. The
    // count of 2 makes the call treat the RECT as two points, its top left and bottom right
    // corners, so both move together.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

TEST_F(TheMainWindow, HasItsTitleSizeAndCentredPosition)
{
    EXPECT_EQ(Text(window_), "Quorvex网络测试工具(模拟网页访问)");
    RECT outer;
    GetWindowRect(window_, &outer);
    EXPECT_EQ(outer.right - outer.left, 380);
    EXPECT_EQ(outer.bottom - outer.top, 624);
    // The position is worked out from the full primary screen, not the work area without the
    // taskbar. On a 1024 by 768 screen the window must stand at left (1024 - 380) / 2 = 322 and
    // top (768 - 624) / 2 = 72.
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 380) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 624) / 2);
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_EQ(GetWindow(window_, GW_OWNER), nullptr);
    EXPECT_EQ(GetMenu(window_), nullptr);
}

TEST_F(TheMainWindow, HasAFixedDialogFrame)
{
    DWORD style = Style(window_);
    // The masked style is compared with the mask itself rather than with zero, because WS_CAPTION
    // is made of two bits and a window with just one of them must not pass.
    for (DWORD wanted : {WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_CLIPCHILDREN})
        EXPECT_EQ(style & wanted, wanted) << std::hex << wanted;
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE));
    // The system adds WS_EX_WINDOWEDGE to every captioned window by itself.
    EXPECT_EQ(exStyle & ~static_cast<DWORD>(WS_EX_WINDOWEDGE), 0u);
    // A class may name a system colour instead of a real brush. The colour index is then stored
    // plus one, so that index 0 is not mistaken for having no brush.
    EXPECT_EQ(GetClassLongPtrA(window_, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(window_, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT))
        << "the window keeps the font it was given";
    EXPECT_NE(SendMessageA(window_, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageA(window_, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(TheMainWindow, ControlsStandWhereTheTableSays)
{
    HGDIOBJ guiFont = GetStockObject(DEFAULT_GUI_FONT);
    for (const ExpectedControl& e : kExpected) {
        HWND control = ControlHandle(e.control);
        // This one is an assertion because the calls below need a real window. The name tells
        // which row stopped the loop.
        ASSERT_TRUE(IsWindow(control)) << e.name;
        RECT rect = RectInParent(control);
        EXPECT_TRUE(EqualRect(&rect, &e.rect)) << e.name << " at " << rect.left << "," << rect.top << " "
                                               << rect.right << "," << rect.bottom;
        EXPECT_EQ(GetDlgCtrlID(control), e.id) << e.name;
        EXPECT_EQ(Text(control), e.text) << e.name;
        char className[64];
        GetClassNameA(control, className, sizeof(className));
        EXPECT_STREQ(className, e.className) << e.name;
        EXPECT_TRUE(IsWindowVisible(control)) << e.name;
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)), guiFont) << e.name;
    }
    // Creation order is the Z order: the log box first, the hint last.
    HWND child = GetWindow(window_, GW_CHILD);
    // GW_CHILD gives the top of the Z order and GW_HWNDNEXT steps downwards. The dialog manager's
    // Tab order follows the same sequence, so a control created in another place would also change
    // the keyboard order.
    for (Control c : {kLogEdit, kAddress, kButton1, kInterval, kLabel1, kLabel2, kLabel3}) {
        EXPECT_EQ(child, ControlHandle(c));
        child = GetWindow(child, GW_HWNDNEXT);
    }
}

TEST_F(TheMainWindow, EditBoxesHaveTheirStyles)
{
    // For each box, the bits that must all be set and the bits that must all be clear. Styles in
    // neither mask are left unchecked.
    const struct {
        Control control;
        DWORD present;
        DWORD absent;
    } cases[] = {
        {kAddress, ES_AUTOHSCROLL | WS_DISABLED, WS_TABSTOP | ES_MULTILINE | WS_VSCROLL | ES_CENTER},
        {kInterval, ES_AUTOHSCROLL | ES_CENTER | WS_TABSTOP, WS_DISABLED | ES_MULTILINE | WS_VSCROLL},
        {kLogEdit, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
         ES_AUTOHSCROLL | WS_DISABLED | ES_READONLY | ES_NOHIDESEL | WS_HSCROLL},
    };
    for (const auto& c : cases) {
        HWND control = ControlHandle(c.control);
        EXPECT_EQ(Style(control) & c.present, c.present) << c.control;
        EXPECT_EQ(Style(control) & c.absent, 0u) << c.control;
        EXPECT_TRUE(GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << c.control;
        // An edit control starts with a far smaller limit of about 32 thousand characters, so this
        // passes when the limit has been raised. The cast keeps a very large limit from reading as
        // a negative number.
        EXPECT_GT(static_cast<DWORD>(SendMessageA(control, EM_GETLIMITTEXT, 0, 0)), 1000000u) << c.control;
        // EM_GETSEL packs the start of the selection into the low word and its end into the high
        // word, so 0 means that both are at the first character and nothing is selected.
        EXPECT_EQ(SendMessageA(control, EM_GETSEL, 0, 0), 0) << "caret at 0 after creation";
    }
    DWORD button = Style(ControlHandle(kButton1));
    // The low four bits hold the button's type. BS_PUSHBUTTON is 0, so the type can't be tested as
    // a flag; a default push button would give 1 here and fail.
    EXPECT_EQ(button & 0x0F, static_cast<DWORD>(BS_PUSHBUTTON));
    EXPECT_EQ(button & (BS_CENTER | BS_VCENTER | BS_MULTILINE | WS_TABSTOP),
              static_cast<DWORD>(BS_CENTER | BS_VCENTER | BS_MULTILINE | WS_TABSTOP));
    for (Control label : {kLabel1, kLabel2, kLabel3})
        EXPECT_EQ(Style(ControlHandle(label)) & (WS_TABSTOP | WS_BORDER), 0u);
}

// The test plays the part of the controls: it sends the window the request a box makes before
// painting, then looks at the returned brush and at the colours left in the device context. The
// address box appears twice because a disabled edit control asks with WM_CTLCOLORSTATIC instead of
// WM_CTLCOLOREDIT.
TEST_F(TheMainWindow, AnswersEachBoxsColourRequest)
{
    const struct {
        Control control;
        UINT request;
        COLORREF text, background;
    } cases[] = {
        {kLogEdit, WM_CTLCOLOREDIT, RGB(0, 255, 0), RGB(0, 0, 0)},
        {kInterval, WM_CTLCOLOREDIT, RGB(0, 0, 0), RGB(255, 255, 255)},
        {kAddress, WM_CTLCOLOREDIT, RGB(0, 0, 0), RGB(255, 255, 255)},
        {kAddress, WM_CTLCOLORSTATIC, RGB(0, 0, 0), RGB(255, 255, 255)},
    };
    MemoryDc memory;
    const HDC dc = memory.Get();
    for (const auto& c : cases) {
        // These starting colours match no expected value, so a handler that returns a brush but
        // sets no colours is caught.
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(window_, c.request, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(ControlHandle(c.control))));
        LOGBRUSH info = {};
        ASSERT_TRUE(GetObjectA(brush, sizeof(info), &info)) << c.control;
        EXPECT_EQ(info.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(info.lbColor, c.background) << c.control;
        EXPECT_EQ(GetTextColor(dc), c.text) << c.control;
        EXPECT_EQ(GetBkColor(dc), c.background) << c.control;
    }
}

TEST_F(TheMainWindow, SingleLineBoxesCentreTheirLine)
{
    TEXTMETRICA metrics;
    {
        // The line height has to be measured with the font the boxes use, since a fresh device
        // context starts with another one selected.
        WindowDc dc(window_);
        SelectedObject font(dc.Get(), GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetricsA(dc.Get(), &metrics);
    }
    for (Control c : {kAddress, kInterval}) {
        HWND box = ControlHandle(c);
        RECT client, outer;
        GetClientRect(box, &client);
        // The client area starts at 0, so its bottom is its height. It must be exactly one text
        // line high, with the rest of the box left to the non-client area around it.
        EXPECT_EQ(client.bottom, metrics.tmHeight) << c;
        MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&client), 2);
        GetWindowRect(box, &outer);
        // Both rectangles are in screen coordinates by now. A box 28 pixels high with a 16 pixel
        // line has 12 to share, 6 above and 6 below; with a 15 pixel line the 13 left split as 6
        // and 7, which is why a difference of 1 is allowed.
        int above = client.top - outer.top, below = outer.bottom - client.bottom;
        EXPECT_LE(abs(above - below), 1) << c << ": " << above << " above, " << below << " below";
    }
}

TEST_F(TheMainWindow, TabCyclesLogBoxButtonIntervalAndNeverTypesATab)
{
    // The log box has the focus at the start, so the first Tab lands on the button. The address
    // box is passed over, being disabled and without WS_TABSTOP. The fourth press proves that the
    // cycle wraps round.
    const Control forward[] = {kButton1, kInterval, kLogEdit, kButton1};
    for (Control next : forward) {
        PressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), ControlHandle(next)) << "forward to " << next;
    }
    // The forward run ended on the button, so the first step back is the log box. Changing the
    // length of the forward list would shift every entry here.
    const Control backward[] = {kLogEdit, kInterval, kButton1, kLogEdit};
    for (Control next : backward) {
        PressKey(VK_TAB, true);
        EXPECT_EQ(GetFocus(), ControlHandle(next)) << "backward to " << next;
    }
    // A multi-line edit control can take a Tab as text, so the empty log box shows that the key
    // was used for moving before the control saw it.
    EXPECT_EQ(Text(ControlHandle(kLogEdit)), "");
    EXPECT_EQ(Text(ControlHandle(kInterval)), "500");
}

TEST_F(TheMainWindow, EnterBreaksALineOnlyInTheLogBox)
{
    // No SetFocus comes first: the keys reach the log box because it holds the focus when the
    // window opens.
    TypeKeys("ab");
    PressKey(VK_RETURN);
    TypeKeys("c");
    EXPECT_EQ(Text(ControlHandle(kLogEdit)), "ab\r\nc");

    for (Control c : {kInterval, kButton1}) {
        SetFocus(ControlHandle(c));
        PressKey(VK_RETURN);
        EXPECT_EQ(GetFocus(), ControlHandle(c)) << "Enter does not move the focus";
    }
    EXPECT_EQ(Text(ControlHandle(kInterval)), "500");
    EXPECT_EQ(Text(ControlHandle(kButton1)), texts::kStart) << "there is no default button";
}

TEST_F(TheMainWindow, IntervalBoxTakesOnlyDigitsAndMinusButPasteIsNotFiltered)
{
    HWND box = ControlHandle(kInterval);
    SetFocus(box);
    SetWindowTextA(box, "");
    // The letters and the space are dropped one by one as they are typed, so "a1-b2 x" leaves
    // "1-2". The minus is accepted in the middle too, not just as a leading sign.
    TypeKeys("a1-b2 x");
    EXPECT_EQ(Text(box), "1-2");
    // Backspace also arrives as a typed character, so a filter that let through nothing but digits
    // and minus would break it.
    PressKey(VK_BACK);
    EXPECT_EQ(Text(box), "1-");

    ASSERT_TRUE(OpenClipboard(window_));
    // Emptying the clipboard makes window_ its owner, which SetClipboardData needs in order to
    // succeed.
    EmptyClipboard();
    // Three bytes hold "ab" and the closing zero that CF_TEXT requires. Clipboard memory has to be
    // movable, and once SetClipboardData has taken it the system owns it, so it is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 3);
    memcpy(GlobalLock(memory), "ab", 3);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    // The caret stands after "1-", so the pasted letters are appended and the box ends up with
    // text that typing could not produce.
    PressKey('V', false, true);
    EXPECT_EQ(Text(box), "1-ab");
}

TEST_F(TheMainWindow, AddressBoxNeverTakesTheFocus)
{
    HWND address = ControlHandle(kAddress);
    EXPECT_FALSE(IsWindowEnabled(address));
    RECT rect;
    GetWindowRect(address, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof(INPUT));
    // SendInput merely queues the click, so messages must be pumped before the focus says anything
    // about its effect.
    PumpFor(150);
    EXPECT_EQ(GetFocus(), ControlHandle(kLogEdit));
    EXPECT_EQ(Text(address), texts::kProbeHost);
}

TEST_F(TheMainWindow, FocusComesBackAfterAnotherWindowWasActive)
{
    SetFocus(ControlHandle(kInterval));
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    // The window manager may take a moment, or a second request, to hand over the foreground.
    auto bringForward = [](HWND target) {
        return PumpUntil([target] {
            if (GetForegroundWindow() != target)
                SetForegroundWindow(target);
            return GetForegroundWindow() == target;
        });
    };
    ASSERT_TRUE(bringForward(other));
    ASSERT_TRUE(bringForward(window_));
    // By default an activated window takes the focus itself, so finding it on the interval box
    // means the window remembered which child had it and gave it back.
    EXPECT_EQ(GetFocus(), ControlHandle(kInterval));
    DestroyWindow(other);
}

TEST_F(TheMainWindow, TheIntervalBoxTakesNoTextFromAnInputMethod)
{
    // An edit control inserts an input method's finished text itself, with no
    // typed character for the keyboard rule to drop, so the box has no input
    // context at all. Wine's own input method composes nothing here; what one
    // sends for a full-width 5 (A3 B5 in code page 936) must change nothing.
    HWND box = ControlHandle(kInterval);
    SetFocus(box);
    HIMC context = ImmGetContext(box);
    EXPECT_EQ(context, nullptr) << "the box has an input method";
    // ImmGetContext must be paired with a release, also when the expectation above has failed and
    // the test carries on.
    if (context)
        ImmReleaseContext(box, context);
    SendMessageA(box, WM_IME_STARTCOMPOSITION, 0, 0);
    SendMessageA(box, WM_IME_COMPOSITION, 0xA3B5, GCS_RESULTSTR);
    SendMessageA(box, WM_IME_ENDCOMPOSITION, 0, 0);
    SendMessageA(box, WM_IME_CHAR, 0xA3B5, 1);
    PumpFor(100);
    EXPECT_EQ(Text(box), texts::kDefaultInterval);
    // The other boxes keep theirs: the log box takes any text.
    HIMC logContext = ImmGetContext(ControlHandle(kLogEdit));
    EXPECT_NE(logContext, nullptr);
    if (logContext)
        ImmReleaseContext(ControlHandle(kLogEdit), logContext);
}

// A program of its own for each case, since each case closes it.
TEST(MainWindowEsc, ClosesFromWhicheverControlHasTheFocus)
{
    for (Control c : {kLogEdit, kButton1, kInterval}) {
        // Escape destroys the window, so each pass needs a new program. The address box is not in
        // the list because it can't hold the focus.
        ProgramUnderTest program;
        ASSERT_TRUE(program.Ready()) << c;
        SetFocus(program.Control(c));
        PressKey(VK_ESCAPE);
        HWND window = program.Window();
        EXPECT_TRUE(PumpUntil([window] { return !IsWindow(window); })) << c;
        MSG quit;
        // The filter looks for WM_QUIT alone, and PM_NOREMOVE leaves it in the queue, so the check
        // does not use up the message.
        EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the loop ends";
    }
}

// The server is up before the window is built, so it would see any start-up probe.
class StartupProbes : public MainWindowFixture {
protected:
    // Base classes are constructed before derived members, so the server can be up first only
    // while the fixture opens its window after construction, as in SetUp, and not in its
    // constructor.
    LoopbackServer server_{behaviours::CaptureAndAnswer};
};

TEST_F(StartupProbes, LeaveNothingBehindAndReachNoServer)
{
    ASSERT_TRUE(server_.IsListening());
    // Gives a late connection time to arrive; without the wait, a count of 0 could just mean that
    // it was read too early.
    PumpFor(300);
    EXPECT_EQ(Text(ControlHandle(kLogEdit)), "");
    EXPECT_EQ(GetFileAttributesA(LogFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(server_.Accepted(), 0);
}

// Builds the Application directly with a recording probe in place of the usual one. The callback
// notes the address, whether the main window is visible at that moment, and the result of the real
// ProbeWebAccess.
TEST(StartupProbesSeen, AreThreeProbesOfTheAddressBoxTextMadeBeforeTheWindowIsShown)
{
    std::vector<std::string> addresses;
    std::vector<std::string> results;
    int visibleDuringAProbe = 0;
    Application app([&](const Text& address) {
        addresses.push_back(address);
        HWND window = FindWindowA("QuorvexPingMain", nullptr);
        // Adds 1 if the window exists and is visible, otherwise 0. A window not yet created counts
        // as not visible.
        visibleDuringAProbe += window && IsWindowVisible(window);
        results.push_back(ProbeWebAccess(address));
    }, LogFilePath());
    // A log left by an earlier run would make the last check fail, so it is removed before the
    // program opens.
    DeleteFileA(LogFilePath().c_str());
    ASSERT_TRUE(app.Open(GetModuleHandleA(nullptr)));
    EXPECT_EQ(addresses, std::vector<std::string>(3, texts::kProbeHost)) << "the address box's text, unchanged";
    EXPECT_EQ(results, std::vector<std::string>(3, texts::kConnectFailed)) << "a host name ends at the connect";
    EXPECT_EQ(visibleDuringAProbe, 0);
    EXPECT_TRUE(IsWindowVisible(app.Window().Handle()));
    EXPECT_EQ(ReadWindowText(app.Window().ControlHandle(kLogEdit)), "");
    app.Close();
    // Checked again after closing, so a log written during shutdown would be noticed as well.
    EXPECT_EQ(GetFileAttributesA(LogFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
}

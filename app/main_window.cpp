// The window procedure is a short switch; each message it cares about has one
// small handler. The window's state lives in its object, never in the file.
#include "app/main_window.h"

#include "app/app_messages.h"
#include "app/keyboard.h"
#include "app/label.h"
#include "app/window_class.h"
#include "app/window_text.h"
#include "common/program_texts.h"

#include <imm.h>

namespace {

constexpr char kMainClassName[] = "QuorvexPingMain";
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr COLORREF kLogText = RGB(0, 255, 0);
constexpr COLORREF kLogBackground = RGB(0, 0, 0);

bool CanTakeFocus(HWND control)
{
    return control && IsWindowVisible(control) && IsWindowEnabled(control);
}

} // namespace

MainWindow::MainWindow(RunController& runs, CreatedHandler onCreated)
    : runs_(runs), onCreated_(std::move(onCreated))
{
}

MainWindow::~MainWindow()
{
    // The procedure must not reach an object that is gone.
    if (window_) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLOREDIT:
        return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORSTATIC:
        // The disabled address box asks this way; it keeps the white face of the other boxes.
        if (reinterpret_cast<HWND>(lParam) == controls_[kAddress])
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case WM_COMMAND:
        OnCommand(wParam);
        return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_APP_RESULT_LINE:
        return runs_.OnResultLine(wParam, lParam);
    case WM_QUERYENDSESSION:
        return TRUE; // nothing to ask the user: the log is written line by line
    case WM_ENDSESSION:
        OnEndSession(wParam != FALSE);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT MainWindow::OnControlColour(HDC dc, HWND control)
{
    bool isLog = control == controls_[kLogEdit];
    SetTextColor(dc, isLog ? kLogText : RGB(0, 0, 0));
    SetBkColor(dc, isLog ? kLogBackground : RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(isLog ? BLACK_BRUSH : WHITE_BRUSH));
}

void MainWindow::OnCommand(WPARAM wParam)
{
    if (LOWORD(wParam) != SpecOf(kButton1).id || HIWORD(wParam) != BN_CLICKED)
        return;
    // The caption is the only record of a run in progress, and only its exact text counts.
    const bool running = GetControlText(kButton1) == texts::kStop;
    const RunState state = runs_.OnStartStopClicked(running, {window_, controls_[kAddress], controls_[kInterval]});
    // Written last, once the run has started or ended.
    SetControlText(kButton1, state == RunState::kRunning ? texts::kStop : texts::kStart);
}

void MainWindow::OnActivate(bool active)
{
    if (!active) {
        HWND focus = GetFocus();
        savedFocus_ = IsChild(window_, focus) ? focus : nullptr;
        return;
    }
    HWND target = IsWindow(savedFocus_) && IsChild(window_, savedFocus_) ? savedFocus_ : controls_[kLogEdit];
    if (target)
        SetFocus(target);
}

void MainWindow::OnEndSession(bool ending)
{
    if (!ending)
        return;
    // The system may end the process as soon as this returns, so the run ends
    // here, and a log line under way is waited out, as the program's own close does.
    runs_.EndForShutdown();
    DestroyWindow(window_);
}

void MainWindow::OnDestroy()
{
    // The run ends with the close, before the message loop does: a worker
    // leaving its pause in between would still connect and send once more.
    runs_.Stop();
    // From here on no result line is shown: the controls are going.
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    window_ = nullptr;
    for (HWND& control : controls_)
        control = nullptr;
    savedFocus_ = nullptr;
    PostQuitMessage(0);
}

Control MainWindow::ControlOf(HWND handle) const
{
    for (int i = 0; i < kControlCount; ++i)
        if (handle && controls_[i] == handle)
            return static_cast<Control>(i);
    return kControlCount;
}

void MainWindow::MoveFocus(bool backwards)
{
    Control next = NextFocus(ControlOf(GetFocus()), backwards,
                             [this](Control c) { return CanTakeFocus(controls_[c]); });
    if (next != kControlCount)
        SetFocus(controls_[next]);
}

bool MainWindow::PreTranslate(const MSG& message)
{
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
        return false;
    const KeyAction action =
        KeyActionFor(message.message, message.wParam, ControlOf(message.hwnd), GetKeyState(VK_SHIFT) < 0);
    switch (action) {
    case KeyAction::kPass:
        return false;
    case KeyAction::kDrop:
        return true;
    case KeyAction::kFocusNext:
    case KeyAction::kFocusBack:
        MoveFocus(action == KeyAction::kFocusBack);
        return true;
    case KeyAction::kClose:
        SendMessageA(window_, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

void MainWindow::SetIcons(HINSTANCE instance)
{
    // Shared images belong to the system and need no clean-up.
    const struct {
        WPARAM which;
        int sizeMetric;
    } kIcons[] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
    for (const auto& icon : kIcons) {
        int size = GetSystemMetrics(icon.sizeMetric);
        HANDLE image = LoadImageA(instance, "DEFAULT_ICON", IMAGE_ICON, size, size, LR_SHARED);
        SendMessageA(window_, WM_SETICON, icon.which, reinterpret_cast<LPARAM>(image));
    }
}

void MainWindow::EnsureOuterSize()
{
    RECT outer;
    GetWindowRect(window_, &outer);
    if (outer.right - outer.left != kMainWindowWidth || outer.bottom - outer.top != kMainWindowHeight)
        MoveWindow(window_, outer.left, outer.top, kMainWindowWidth, kMainWindowHeight, FALSE);
}

bool MainWindow::Create(HINSTANCE instance)
{
    if (!RegisterWindowClass(instance, kMainClassName, Procedure, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)) ||
        !RegisterLabelClass(instance))
        return false;
    // Integer division truncates toward zero; a small screen leaves an edge off it.
    int left = (GetSystemMetrics(SM_CXSCREEN) - kMainWindowWidth) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - kMainWindowHeight) / 2;
    if (!CreateWindowExA(0, kMainClassName, texts::kWindowTitle, kMainStyle, left, top, kMainWindowWidth,
                         kMainWindowHeight, nullptr, nullptr, instance, this)) {
        window_ = nullptr;
        return false;
    }
    EnsureOuterSize();
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetIcons(instance);
    CreateControls(window_, controls_);
    // 间隔 takes digits and "-" as typed keys alone. An input method's text
    // would reach it with no typed character to filter, so it gets none.
    ImmAssociateContext(controls_[kInterval], nullptr);
    if (onCreated_)
        onCreated_(*this);
    if (window_)
        ShowWindow(window_, SW_SHOW);
    return true;
}

Text MainWindow::GetControlText(Control control) const
{
    return ReadWindowText(controls_[control]);
}

void MainWindow::SetControlText(Control control, const Text& text)
{
    SetWindowTextA(controls_[control], text.c_str());
}

// The window procedure is a short switch; each message it cares about has one
// small handler. The handles of the window and its controls are kept here.
#include "app/main_window.h"

#include "app/app_messages.h"
#include "app/application.h"
#include "app/keyboard.h"
#include "app/label.h"
#include "app/run_control.h"
#include "common/texts.h"

namespace {

constexpr char kMainClassName[] = "QuorvexPingMain";
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr COLORREF kLogText = RGB(0, 255, 0);
constexpr COLORREF kLogBackground = RGB(0, 0, 0);

HWND g_window;
HWND g_controls[kControlCount];

LRESULT OnControlColour(HDC dc, HWND control)
{
    bool isLog = control == g_controls[kLogEdit];
    SetTextColor(dc, isLog ? kLogText : RGB(0, 0, 0));
    SetBkColor(dc, isLog ? kLogBackground : RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(isLog ? BLACK_BRUSH : WHITE_BRUSH));
}

void OnCommand(WPARAM wParam)
{
    if (LOWORD(wParam) == SpecOf(kButton1).id && HIWORD(wParam) == BN_CLICKED)
        OnStartStopClicked();
}

void OnDestroy()
{
    g_window = nullptr;
    for (HWND& control : g_controls)
        control = nullptr;
    PostQuitMessage(0);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLOREDIT:
        return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORSTATIC:
        // The disabled address box asks this way; it keeps the white face of the other boxes.
        if (reinterpret_cast<HWND>(lParam) == g_controls[kAddress])
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case WM_COMMAND:
        OnCommand(wParam);
        return 0;
    case WM_ACTIVATE:
        OnMainWindowActivate(window, LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_APP_RESULT_LINE:
        return OnResultLine(wParam, lParam);
    case WM_DESTROY:
        OnDestroy();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterMainClass(HINSTANCE instance)
{
    WNDCLASSA cls = {};
    cls.lpfnWndProc = MainWindowProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = kMainClassName;
    return RegisterClassA(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void SetIcons(HINSTANCE instance)
{
    // Shared images belong to the system and need no clean-up.
    const struct {
        WPARAM which;
        int sizeMetric;
    } kIcons[] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
    for (const auto& icon : kIcons) {
        int size = GetSystemMetrics(icon.sizeMetric);
        HANDLE image = LoadImageA(instance, "DEFAULT_ICON", IMAGE_ICON, size, size, LR_SHARED);
        SendMessageA(g_window, WM_SETICON, icon.which, reinterpret_cast<LPARAM>(image));
    }
}

void EnsureOuterSize()
{
    RECT outer;
    GetWindowRect(g_window, &outer);
    if (outer.right - outer.left != kMainWindowWidth || outer.bottom - outer.top != kMainWindowHeight)
        MoveWindow(g_window, outer.left, outer.top, kMainWindowWidth, kMainWindowHeight, FALSE);
}

} // namespace

bool BuildMainWindow(HINSTANCE instance)
{
    if (!RegisterMainClass(instance) || !RegisterLabelClass(instance))
        return false;
    // Integer division truncates toward zero; a small screen leaves an edge off it.
    int left = (GetSystemMetrics(SM_CXSCREEN) - kMainWindowWidth) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - kMainWindowHeight) / 2;
    g_window = CreateWindowExA(0, kMainClassName, texts::kWindowTitle, kMainStyle, left, top, kMainWindowWidth,
                               kMainWindowHeight, nullptr, nullptr, instance, nullptr);
    if (!g_window)
        return false;
    EnsureOuterSize();
    SendMessageA(g_window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetIcons(instance);
    CreateControls(g_window, g_controls);
    OnMainWindowCreated();
    if (IsWindow(g_window))
        ShowWindow(g_window, SW_SHOW);
    return true;
}

HWND MainWindowHandle()
{
    return g_window;
}

HWND ControlHandle(Control control)
{
    return g_controls[control];
}

Text GetControlText(Control control)
{
    HWND handle = g_controls[control];
    int length = GetWindowTextLengthA(handle);
    if (length <= 0)
        return Text();
    Text text(length + 1, '\0');
    text.resize(GetWindowTextA(handle, &text[0], length + 1));
    return text;
}

void SetControlText(Control control, const Text& text)
{
    SetWindowTextA(g_controls[control], text.c_str());
}

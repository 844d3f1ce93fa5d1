// Tab, Enter and Esc are decided here rather than by IsDialogMessage, whose
// handling of a multi-line box would let Tab into the log box.
#include "app/keyboard.h"

#include "app/main_window.h"

namespace {

HWND g_savedFocus;

// Creation order is the Z order, and so the order of the focus cycle.
constexpr Control kCreationOrder[] = {kLogEdit, kAddress, kButton1, kInterval, kLabel1, kLabel2, kLabel3};

bool CanTakeFocus(HWND control)
{
    return control && IsWindowVisible(control) && IsWindowEnabled(control) &&
           (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP);
}

void MoveFocus(bool backwards)
{
    HWND cycle[kControlCount];
    int count = 0, current = -1;
    HWND focus = GetFocus();
    for (Control control : kCreationOrder) {
        HWND handle = ControlHandle(control);
        if (!CanTakeFocus(handle))
            continue;
        if (handle == focus)
            current = count;
        cycle[count++] = handle;
    }
    if (count == 0)
        return;
    int next = current < 0 ? (backwards ? count - 1 : 0) : (current + (backwards ? count - 1 : 1)) % count;
    SetFocus(cycle[next]);
}

} // namespace

bool IsAcceptedIntervalChar(WPARAM code)
{
    return code < 32 || code == '-' || (code >= '0' && code <= '9');
}

bool HandleMainWindowKey(const MSG& message)
{
    HWND window = MainWindowHandle();
    if (!window || (message.hwnd != window && !IsChild(window, message.hwnd)))
        return false;
    if (message.message == WM_KEYDOWN) {
        switch (message.wParam) {
        case VK_TAB:
            MoveFocus(GetKeyState(VK_SHIFT) < 0);
            return true;
        case VK_ESCAPE:
            SendMessageA(window, WM_CLOSE, 0, 0);
            return true;
        case VK_RETURN:
            // Only the multi-line log box wants Enter; there is no default button.
            return message.hwnd != ControlHandle(kLogEdit);
        }
    }
    if (message.message == WM_CHAR && message.hwnd == ControlHandle(kInterval))
        return !IsAcceptedIntervalChar(message.wParam);
    return false;
}

void OnMainWindowActivate(HWND window, bool active)
{
    if (!active) {
        HWND focus = GetFocus();
        g_savedFocus = IsChild(window, focus) ? focus : nullptr;
        return;
    }
    HWND target = IsWindow(g_savedFocus) && IsChild(window, g_savedFocus) ? g_savedFocus : ControlHandle(kLogEdit);
    if (target)
        SetFocus(target);
}

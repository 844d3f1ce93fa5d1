// An edit control draws its single line at the top of its client area, so the
// client area itself is moved: WM_NCCALCSIZE shrinks it, WM_NCPAINT fills the rest.
// The edit's own procedure is kept in its user data, where every window of the
// program keeps its state.
#include "app/centred_edit.h"

#include "common/gdi_guards.h"

namespace {

int LineHeight(HWND edit)
{
    WindowDc dc(edit);
    SelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics;
    GetTextMetricsA(dc.Get(), &metrics);
    return metrics.tmHeight;
}

void PaintBands(HWND edit)
{
    RECT window, client;
    GetWindowRect(edit, &window);
    GetClientRect(edit, &client);
    MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    OffsetRect(&window, -window.left, -window.top);
    InflateRect(&window, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));

    // The parent's colour answer gives the brush, so the bands match the text background.
    WindowDc dc(edit, WindowDc::kWholeWindow);
    UINT request = IsWindowEnabled(edit) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(edit), request, reinterpret_cast<WPARAM>(dc.Get()), reinterpret_cast<LPARAM>(edit)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_WINDOW);
    RECT above = {window.left, window.top, window.right, client.top};
    RECT below = {window.left, client.bottom, window.right, window.bottom};
    FillRect(dc.Get(), &above, brush);
    FillRect(dc.Get(), &below, brush);
}

LRESULT CALLBACK CentredEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_USERDATA));
    switch (message) {
    case WM_NCCALCSIZE: {
        LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
        RECT* area = reinterpret_cast<RECT*>(lParam);
        int spare = (area->bottom - area->top) - LineHeight(edit);
        if (spare > 0) {
            area->top += spare / 2;
            area->bottom -= spare - spare / 2;
        }
        return result;
    }
    case WM_NCPAINT: {
        LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
        PaintBands(edit);
        return result;
    }
    case WM_SETFONT: {
        LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
        SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return result;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrA(edit, GWLP_USERDATA, 0);
        return CallWindowProcA(original, edit, message, wParam, lParam);
    }
    return CallWindowProcA(original, edit, message, wParam, lParam);
}

} // namespace

void CentreTextLine(HWND edit)
{
    // The old procedure is in place before the first message reaches the new one.
    SetWindowLongPtrA(edit, GWLP_USERDATA, GetWindowLongPtrA(edit, GWLP_WNDPROC));
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CentredEditProc));
}

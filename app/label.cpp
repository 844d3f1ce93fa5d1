// Painting the label ourselves keeps it one flat line in the window's face
// colour, with no static-control notifications or focus handling to undo.
#include "app/label.h"

#include "app/window_class.h"
#include "app/window_text.h"
#include "common/gdi_guards.h"

const char kLabelClassName[] = "QuorvexLabel";

namespace {

void PaintLabel(HWND label)
{
    PaintSession paint(label);
    HDC dc = paint.Get();
    RECT area;
    GetClientRect(label, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    // The label keeps the font it was given in its user data.
    SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(GetWindowLongPtrA(label, GWLP_USERDATA)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const Text text = ReadWindowText(label);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintLabel(label);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills the whole label
    case WM_SETFONT:
        SetWindowLongPtrA(label, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(label, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrA(label, GWLP_USERDATA);
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(label, message, wParam, lParam);
        InvalidateRect(label, nullptr, TRUE);
        return result;
    }
    }
    return DefWindowProcA(label, message, wParam, lParam);
}

} // namespace

bool RegisterLabelClass(HINSTANCE instance)
{
    return RegisterWindowClass(instance, kLabelClassName, LabelProc, nullptr);
}

// Painting the label ourselves keeps it one flat line in the window's face
// colour, with no static-control notifications or focus handling to undo.
#include "app/label.h"

#include "app/controls.h"
#include "common/text.h"

namespace {

void PaintLabel(HWND label)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(label, &paint);
    RECT area;
    GetClientRect(label, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(GetWindowLongPtrA(label, GWLP_USERDATA)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    Text text(GetWindowTextLengthA(label) + 1, '\0');
    int length = GetWindowTextA(label, &text[0], static_cast<int>(text.size()));
    DrawTextA(dc, text.c_str(), length, &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SelectObject(dc, old);
    EndPaint(label, &paint);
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
    WNDCLASSA cls = {};
    cls.lpfnWndProc = LabelProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.lpszClassName = kLabelClassName;
    return RegisterClassA(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Lengths and positions are ANSI bytes: a code page 936 character counts 2.
// The box's own text is never read, only its length, so an append stays cheap.
#include "app/log_view.h"

int LogView::GetTextLength() const
{
    return GetWindowTextLengthA(windowHandle);
}

void LogView::Attach(HWND window, int maximum)
{
    windowHandle = window;
    maxLength = maximum;
}

bool LogView::Append(const Text& text) const
{
    if (!IsWindow(windowHandle))
        return false;
    int length = GetWindowTextLengthA(windowHandle);
    if (length > maxLength)
        SetWindowTextA(windowHandle, "");
    Text copy = text;
    SendMessageA(windowHandle, EM_SETSEL, length, length);
    // wParam FALSE: an appended line cannot be undone by the user.
    SendMessageA(windowHandle, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(copy.c_str()));
    // Back to the old end: the first character of the newest line, not the empty line below it.
    SendMessageA(windowHandle, EM_SETSEL, length, length);
    SendMessageA(windowHandle, EM_SCROLLCARET, 0, 0);
    return true;
}

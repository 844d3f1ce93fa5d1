// The length is asked first, so a text of any size is read whole.
#include "app/window_text.h"

Text ReadWindowText(HWND window)
{
    int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return Text();
    Text text(length + 1, '\0');
    text.resize(GetWindowTextA(window, &text[0], length + 1));
    return text;
}

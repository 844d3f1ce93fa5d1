// The log box's append alone, in a program that is nothing but a window with
// an edit box like the log box: what each of the append's messages costs the
// platform itself, on an empty box and on one near the program's 50000 bytes;
// last, with the box's redraw off, to tell the control's own work from its painting.
#include <windows.h>

#include <cstdio>
#include <string>

#include "probe/counter_clock.h"

namespace {

double Ms(int64_t from, int64_t to)
{
    return (to - from) * 1000.0 / CounterFrequency();
}

} // namespace

int main()
{
    HWND top = CreateWindowExA(0, "STATIC", "edit bench", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 380, 624,
                               nullptr, nullptr, nullptr, nullptr);
    HWND box = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 8,
                               40, 360, 528, top, nullptr, nullptr, nullptr);
    SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SendMessageA(box, EM_LIMITTEXT, 0, 0);
    const std::string line = "连接延时:0ms   接收数据延时:0ms   接收数据长度:38\r\n";
    const int kAppends = 100;
    printf("| box holds | length query | EM_SETSEL | EM_REPLACESEL | EM_SETSEL | EM_SCROLLCARET | ms an append |\n");
    printf("|---:|---:|---:|---:|---:|---:|---:|\n");
    for (int fill : {0, 45000, -45000}) {
        const bool quiet = fill < 0;
        fill = quiet ? -fill : fill;
        std::string text;
        while (static_cast<int>(text.size()) < fill)
            text += line;
        SetWindowTextA(box, text.c_str());
        double spent[5] = {};
        for (int i = 0; i < kAppends; ++i) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
            int64_t t[6];
            t[0] = ReadCounter();
            const int length = GetWindowTextLengthA(box);
            t[1] = ReadCounter();
            SendMessageA(box, EM_SETSEL, length, length);
            t[2] = ReadCounter();
            if (quiet)
                SendMessageA(box, WM_SETREDRAW, FALSE, 0);
            SendMessageA(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
            if (quiet)
                SendMessageA(box, WM_SETREDRAW, TRUE, 0);
            t[3] = ReadCounter();
            SendMessageA(box, EM_SETSEL, length, length);
            t[4] = ReadCounter();
            SendMessageA(box, EM_SCROLLCARET, 0, 0);
            t[5] = ReadCounter();
            for (int step = 0; step < 5; ++step)
                spent[step] += Ms(t[step], t[step + 1]) / kAppends;
        }
        printf("| %6d bytes%s | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f |\n", fill, quiet ? ", redraw off" : "", spent[0], spent[1], spent[2], spent[3],
               spent[4], spent[0] + spent[1] + spent[2] + spent[3] + spent[4]);
    }
    DestroyWindow(top);
    return 0;
}

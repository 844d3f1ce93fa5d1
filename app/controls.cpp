// One table drives the controls. They are created from the bottom of the table
// up, which makes the log box first in the Z order and so first in the Tab cycle.
#include "app/controls.h"

#include "app/centred_edit.h"
#include "app/label.h"
#include "common/program_texts.h"

namespace {

constexpr DWORD kChild = WS_CHILD;
constexpr DWORD kLineEdit = kChild | ES_AUTOHSCROLL;
constexpr DWORD kLogEditStyle =
    kChild | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LEFT;
constexpr DWORD kButtonStyle = kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;

const ControlSpec kControls[kControlCount] = {
    {kLabelClassName, 8, 568, 360, 24, 160, texts::kHint, kChild, 0, false},
    {kLabelClassName, 8, 14, 24, 16, 150, texts::kAddressLabel, kChild, 0, false},
    {kLabelClassName, 231, 14, 24, 16, 140, texts::kIntervalLabel, kChild, 0, false},
    {"EDIT", 264, 8, 48, 28, 130, texts::kDefaultInterval, kLineEdit | WS_TABSTOP | ES_CENTER, WS_EX_CLIENTEDGE, true},
    {"BUTTON", 320, 9, 48, 24, 120, texts::kStart, kButtonStyle, 0, false},
    {"EDIT", 48, 8, 176, 28, 110, texts::kProbeHost, kLineEdit | WS_DISABLED | ES_LEFT, WS_EX_CLIENTEDGE, true},
    {"EDIT", 8, 40, 360, 528, 100, "", kLogEditStyle, WS_EX_CLIENTEDGE, false},
};

} // namespace

const ControlSpec& SpecOf(Control control)
{
    return kControls[control];
}

void CreateControls(HWND parent, HWND (&handles)[kControlCount])
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (int i = kControlCount - 1; i >= 0; --i) {
        const ControlSpec& row = kControls[i];
        HWND control = CreateWindowExA(row.exStyle, row.className, row.text, row.style, row.left, row.top,
                                       row.width, row.height, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
        handles[i] = control;
        if (!control)
            continue;
        if (row.centredLine)
            CentreTextLine(control);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (lstrcmpA(row.className, "EDIT") == 0) {
            // 0 raises the limit to the system's maximum; the log view bounds the log box itself.
            SendMessageA(control, EM_LIMITTEXT, 0, 0);
            SendMessageA(control, EM_SETSEL, 0, 0);
        }
    }
    for (HWND control : handles)
        ShowWindow(control, SW_SHOWNA);
}

// The main window's seven controls: one table row each, in the listed order.
#pragma once

#include <windows.h>

enum Control {
    kLabel3,    // 标签3, the hint along the bottom
    kLabel2,    // 标签2, "地址"
    kLabel1,    // 标签1, "间隔"
    kInterval,  // 间隔
    kButton1,   // 按钮1
    kAddress,   // 地址
    kLogEdit,   // 日志编辑框
    kControlCount
};

struct ControlSpec {
    const char* className;
    int left, top, width, height;
    int id;
    const char* text;
    DWORD style;
    DWORD exStyle;
    bool centredLine; // a single-line box whose one text line stands vertically centred
};

const ControlSpec& SpecOf(Control control);

// Creates every control hidden, the last listed first, sets the window's font
// on it and then shows it without activating anything.
void CreateControls(HWND parent, HWND (&handles)[kControlCount]);

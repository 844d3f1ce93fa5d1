// Appends texts to the end of the log edit box and keeps the newest in view;
// a box holding more than the maximum is emptied before the next append.
#pragma once

#include <windows.h>

#include "common/text.h"

class LogView {
public:
    int GetTextLength() const;
    void Attach(HWND window, int maximum);
    bool Append(const Text& text) const;

private:
    HWND windowHandle = nullptr;
    int maxLength = 0;
};

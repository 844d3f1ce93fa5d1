// Vertical centring for a single-line edit box taller than its one text line.
#pragma once

#include <windows.h>

// Narrows the box's client area to one line of its font, centred, and paints
// the bands above and below in the box's background colour.
void CentreTextLine(HWND edit);

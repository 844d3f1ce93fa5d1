// Reading a window's text, in one place for the window, its labels and its worker.
#pragma once

#include <windows.h>

#include "common/text.h"

// A window's whole text (its caption, for a button); empty when it has none.
// From another thread than the window's, the read is a message its thread answers.
Text ReadWindowText(HWND window);

// The program's one window: built hidden, its controls created, the created
// event run, then shown. Also the small layer other code reads controls through.
#pragma once

#include <windows.h>

#include "app/controls.h"
#include "common/text.h"

constexpr int kMainWindowWidth = 380;
constexpr int kMainWindowHeight = 624;

// Builds and shows the window; false when it could not be created.
bool BuildMainWindow(HINSTANCE instance);

HWND MainWindowHandle();
HWND ControlHandle(Control control);

// Safe from any thread: from a worker the read is a message the UI thread answers.
Text GetControlText(Control control);
void SetControlText(Control control, const Text& text);

// The program's own window messages, named once.
#pragma once

#include <windows.h>

// Sent by a worker to the main window: wParam the worker's run, lParam the
// display text. The answer is 1 when the line was shown, 0 when the run has ended.
constexpr UINT WM_APP_RESULT_LINE = WM_APP + 1;

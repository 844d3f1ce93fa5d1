// The main window's keyboard rules, applied in the message loop before a key
// message reaches the focused control.
#pragma once

#include <windows.h>

// True when the message was handled here and must not be translated or dispatched.
bool HandleMainWindowKey(const MSG& message);

// Keeps the focused control across deactivation and gives it back on return.
void OnMainWindowActivate(HWND window, bool active);

// The interval box takes digits and "-" only; control codes (Backspace, Ctrl+C/V/X) pass.
bool IsAcceptedIntervalChar(WPARAM code);

// Registering the program's window classes, in one place.
#pragma once

#include <windows.h>

// Registers a window class of this module with the arrow cursor; a class
// registered before (a second window in a test program) counts too.
bool RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, HBRUSH background);

// A plain text label that paints itself and never takes the focus.
#pragma once

#include <windows.h>

extern const char kLabelClassName[];

bool RegisterLabelClass(HINSTANCE instance);

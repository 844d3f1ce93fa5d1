// A plain text label that paints itself and never takes the focus.
#pragma once

#include <windows.h>

bool RegisterLabelClass(HINSTANCE instance);

// The main window's keyboard rules as plain decisions; the window applies
// them in the message loop before a key message reaches the focused control.
#pragma once

#include <windows.h>

#include <functional>

#include "app/controls.h"

enum class KeyAction {
    kPass,        // on to the control as usual
    kDrop,        // swallowed without a sound
    kFocusNext,   // Tab
    kFocusBack,   // Shift+Tab
    kClose,       // Esc, whichever control has the focus
};

// What a key message for target (kControlCount: the window itself) does.
KeyAction KeyActionFor(UINT message, WPARAM code, Control target, bool shiftDown);

// Where Tab (or Shift+Tab) moves the focus from current (kControlCount: from
// none of them): the tab stops of the control table in creation order, which
// is the Z order, so the log box comes first; only those canTakeFocus allows
// now; wrapping at both ends. kControlCount when no control can take it.
Control NextFocus(Control current, bool backwards, const std::function<bool(Control)>& canTakeFocus);

// Tab, Enter and Esc are decided here rather than by IsDialogMessage, whose
// handling of a multi-line box would let Tab into the log box.
#include "app/keyboard.h"

#include "app/interval.h"

KeyAction KeyActionFor(UINT message, WPARAM code, Control target, bool shiftDown)
{
    if (message == WM_KEYDOWN) {
        switch (code) {
        case VK_TAB:
            return shiftDown ? KeyAction::kFocusBack : KeyAction::kFocusNext;
        case VK_ESCAPE:
            return KeyAction::kClose;
        case VK_RETURN:
            // Only the multi-line log box wants Enter; there is no default button.
            return target == kLogEdit ? KeyAction::kPass : KeyAction::kDrop;
        }
    }
    if (message == WM_CHAR && target == kInterval && !IsAcceptedIntervalChar(code))
        return KeyAction::kDrop;
    return KeyAction::kPass;
}

Control NextFocus(Control current, bool backwards, const std::function<bool(Control)>& canTakeFocus)
{
    Control cycle[kControlCount];
    int count = 0, at = -1;
    for (int i = kControlCount - 1; i >= 0; --i) {
        const Control control = static_cast<Control>(i);
        if (!(SpecOf(control).style & WS_TABSTOP) || !canTakeFocus(control))
            continue;
        if (control == current)
            at = count;
        cycle[count++] = control;
    }
    if (count == 0)
        return kControlCount;
    if (at < 0)
        return cycle[backwards ? count - 1 : 0];
    return cycle[(at + (backwards ? count - 1 : 1)) % count];
}

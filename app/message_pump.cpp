// Kept apart so the main loop, the worker's wait and the tests' pump hand a
// message on the same way.
#include "app/message_pump.h"

void DeliverMessage(const MSG& message, const MessageFilter& filter)
{
    if (filter && filter(message))
        return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void ServePendingMessages(const MessageFilter& filter)
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT) {
        if (GetMessageA(&message, nullptr, 0, 0) <= 0)
            return;
        DeliverMessage(message, filter);
    }
}

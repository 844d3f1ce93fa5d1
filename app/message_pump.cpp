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

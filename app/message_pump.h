// One step of every message loop of the program: a retrieved message is
// offered to a filter (the main window's keyboard rules), then translated and
// dispatched unless the filter took it.
#pragma once

#include <windows.h>

#include <functional>

using MessageFilter = std::function<bool(const MSG&)>;

void DeliverMessage(const MSG& message, const MessageFilter& filter = nullptr);

// Hands on every message queued for this thread, as above, but leaves a
// WM_QUIT in place for the loop that ends on it.
void ServePendingMessages(const MessageFilter& filter = nullptr);

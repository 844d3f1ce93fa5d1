// Serves the test thread's messages, through the program's own loop step,
// until a condition holds or a deadline passes.
#pragma once

#include <functional>

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Serves messages for a while, for checks that something does not happen.
void PumpFor(int milliseconds);

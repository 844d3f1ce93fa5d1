// Serves the test thread's messages, through the program's own loop step,
// until a condition holds or a deadline passes.
#pragma once

#include <functional>

class Application;

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Serves messages for a while, for checks that something does not happen.
void PumpFor(int milliseconds);

// The program whose keyboard rules the pump applies, as its message loop
// does; null for a plain translate and dispatch.
void SetPumpedApplication(Application* application);

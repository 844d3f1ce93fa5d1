// Start-up, the message loop and shutdown of the whole program.
#pragma once

#include <windows.h>

#include "app/log_view.h"

// Starts the network, fixes the run directory, creates the log view and builds
// the window. False when the window could not be created.
bool OpenApplication(HINSTANCE instance);

// Ends a run in progress, disposes of the log view and stops the network.
void CloseApplication();

// The retrieve, translate and dispatch loop, until WM_QUIT.
void RunMessageLoop();

// One message of the loop: the window's keyboard rules first, then translate and dispatch.
void DispatchLoopMessage(const MSG& message);

// The whole program; returns the process exit code.
int RunApplication(HINSTANCE instance);

// The window's created event: binds the log view and makes the three start-up probes.
void OnMainWindowCreated();

// The single log view, or null outside its lifetime.
LogView* ApplicationLogView();

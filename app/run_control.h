// The start/stop switch and the measurement worker it runs.
#pragma once

#include <windows.h>

// The click of 按钮1: starts a run when its caption is not "停止", ends it otherwise.
void OnStartStopClicked();

// A worker's result line reaching the UI thread; shows it only while its run is current.
LRESULT OnResultLine(WPARAM run, LPARAM displayText);

// Ends a run in progress and waits until no log line is half-written.
void EndRunForShutdown();

// The report's words to a person: to a console in UTF-16, so any name shows
// as it is; to a file or a pipe in the ANSI code page, as a script expects.
#pragma once

#include <string>

enum class Stream { kOut, kError };

void Say(Stream stream, const std::wstring& text);

// The system's own words for an error code, without the line end.
std::wstring SystemMessage(unsigned long error);

// Whether this process alone uses its console: Explorer started it, for a
// drop or a double-click, and the window closes the moment it ends. Started
// from a command prompt or a script it shares the console, or has none.
bool HasOwnConsole();

// Says "按任意键关闭" and waits for a key, so the words before it can be read.
void WaitForKey();

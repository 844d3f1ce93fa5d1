// The directory the executable runs from: taken once at start-up, made the
// current directory, and handed out as fresh copies afterwards.
#pragma once

#include "common/text.h"

// Cuts a full path before its last backslash. The search walks the path as
// ANSI double-byte text, so a trail byte of 0x5C is never taken for a backslash.
// A path without a backslash gives the empty text.
Text DirectoryOfPath(const Text& path);

// Reads a path through a call shaped like GetModuleFileNameA (fills the buffer,
// returns the length, or the buffer size when the path was cut), growing the
// buffer until the whole path fits. A failed call gives the empty text.
using PathReader = unsigned long (*)(char* buffer, unsigned long size);
Text ReadWholePath(PathReader read);

// The folder of the running executable, read afresh; the empty text when it cannot be read.
Text ExecutableDirectory();

// Start-up step: reads the executable's path, stores its directory and makes
// that the current directory. Call once, before any window exists.
void InitRunDirectory();

Text GetRunDirectory();

// The newest-first log file: one timestamped line per probe, always at the top.
#pragma once

#include <windows.h>

#include <functional>

#include "common/text.h"

// Opens the file, inserts timestamp + three spaces + text + CR LF at its start,
// and closes it again. Failures are silent: the line is lost.
void PrependLogFileLine(const Text& text, const Text& path);

// The same, with the line inserted into the opened file by insert: a test's
// stand-in around the real insertion, to act while a line is under way.
using LineInserter = std::function<bool(HANDLE file, const Text& line)>;
void PrependLogFileLine(const Text& text, const Text& path, const LineInserter& insert);

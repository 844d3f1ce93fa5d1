// The newest-first log file: one timestamped line per probe, always at the top.
#pragma once

#include "common/text.h"

// Opens the file, inserts timestamp + three spaces + text + CR LF at its start,
// and closes it again. Failures are silent: the line is lost.
void AppendLogFileLine(const Text& text, const Text& path);

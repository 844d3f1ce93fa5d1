// Reads the program's log back from its file, as the program writes it: code
// page 936 lines ending in CR LF, newest first. The files are Win32's; the
// lines go through the portable splitter and parser.
#pragma once

#include <cstdint>
#include <functional>

#include "common/text.h"
#include "report/log_stats.h"

struct ReadOutcome {
    bool opened = false;
    int64_t bytes = 0;   // the file's size when it was opened
    int64_t skipped = 0; // lines that are not lines of the log, a last line cut short among them
};

// Streams the file in blocks with memory that does not grow with it, adding
// each line of the log to stats in file order (newest first), and calls
// progress now and then with the bytes read so far. A big file is read in two
// parts at once, one on a thread of its own, split where a bucket begins; the
// figures are those of one pass. The file is opened for reading only,
// sharing reading, writing and deletion, as the program that may be writing
// it at the same moment shares it. stats is not finished.
ReadOutcome ReadLogFile(const Text& path, LogStats& stats,
                        const std::function<void(int64_t read, int64_t total)>& progress = nullptr);

// The times of the newest and the oldest line of the log, from the file's
// head and tail alone, and the file's size then; false when either holds no
// line of the log.
bool EndTimes(const Text& path, LocalDateTime& oldest, LocalDateTime& newest, int64_t& bytes);

// Reads the program's log back from its file, as the program writes it: code
// page 936 lines ending in CR LF, newest first. The files are Win32's, named
// in UTF-16 so any folder can hold them; the lines go through the portable
// splitter and parser.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/helper_threads.h"
#include "report/read/entry_sink.h"

struct ReadOutcome {
    enum Status {
        kNotOpened, // error says why
        kCutShort,  // a read failed (error says why) or the file ended before its size at the opening
        kChanged,   // the bytes read could not be found again: the file was replaced or rewritten under the read
        kWhole,
    } status = kNotOpened;
    unsigned long error = 0; // the system's error code, where it gave one
    int64_t bytes = 0;       // the file's size when it was opened
    int64_t skipped = 0;     // records that are not entries of the log, a last one cut short among them
    int parts = 0;           // how many parts the file was read in at once
    int64_t reread = 0;      // blocks read again because the program moved them under the read
    // The bytes of the lines read, and the first of them: where a later read finds the log stood. The
    // size at the opening may count the room of a line being moved in.
    int64_t taken = 0;
    std::string head;
};

// Streams the file in blocks with memory that does not grow with it, handing
// each entry of the log to sink in file order (newest first), and calls
// progress now and then with the bytes read so far. A big file is read in as
// many parts at once as the machine has cores (two at least, none under a few
// MiB; parts, where given, says how many), each further part on a thread of
// its own into a sink of its own, joined into the one before it once both
// are read, so what sink sums is what one pass sums. The file is opened for reading only, sharing
// reading, writing and deletion, as the program that may be writing it at
// the same moment shares it.
ReadOutcome ReadLogFile(const std::wstring& path, EntrySink& sink,
                        const std::function<void(int64_t read, int64_t total)>& progress = nullptr, int parts = 0);

// Several logs at once, each into its own sink as ReadLogFile reads it: all
// their parts share the machine's cores, taken in the logs' order, so no log
// waits for the one before it to end. progress is called on this thread with
// the log (its index), its bytes read so far and its size, for one log after
// another, each last with all its bytes read. The parts beside this thread's
// are read on helpers, where given, else on threads of the call's own.
struct LogToRead {
    std::wstring path;
    EntrySink* sink;
};
std::vector<ReadOutcome> ReadLogFiles(const std::vector<LogToRead>& logs,
                                      const std::function<void(size_t log, int64_t read, int64_t total)>& progress = nullptr,
                                      int parts = 0, HelperThreads* helpers = nullptr);

// The seconds of the newest and the oldest line of the log, from the file's
// head and tail alone, and the file's size then; false when either holds no
// line of the log.
bool EndTimes(const std::wstring& path, int64_t& oldest, int64_t& newest, int64_t& bytes);

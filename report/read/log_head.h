// Reads only what a log gained at its head since it was last read: the
// lines in front of where its newest record then stood, found again by that
// record's bytes where the head's growth says they stand now.
#pragma once

#include <cstdint>
#include <string>

#include "report/read/entry_sink.h"
#include "report/read/moving_log.h"

// Where a log stood when it was last read: its size then and its first bytes; and the first bytes of
// the read before, which stood behindBy bytes further on, the lines the last read took in between.
struct LogPlace {
    int64_t bytes = 0;
    std::string head;
    std::string before;
    int64_t behindBy = 0;
};

struct HeadOutcome {
    enum Status {
        kNotOpened, // error says why
        kCutShort,  // a read failed (error says why), or the file moved on too fast to be followed
        kLost,      // the newest record of the last read is not there: the log was cut, replaced or rotated
        // The last read's lines are not all that stands between its head and the one before: a move
        // under way showed it some bytes twice or not at all, and the lines it took are not the log's.
        kMisread,
        kGained,    // sink has every line in front of it, none where there were none
    } status = kNotOpened;
    unsigned long error = 0;
    int64_t bytes = 0;   // the file's size now
    int64_t skipped = 0; // records in front that are not lines of the log
    int64_t reread = 0;
};

// The lines in front of place's into sink, newest first, as a part of the
// log newer than the one read before; place then stands at the new head.
HeadOutcome ReadLogHead(const std::wstring& path, LogPlace& place, EntrySink& sink);
HeadOutcome ReadLogHead(MovingFile& file, LogPlace& place, EntrySink& sink);

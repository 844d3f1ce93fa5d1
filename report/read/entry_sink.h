// What the reader hands the log's entries to: it knows nothing of what is
// summed from them. A file read in parts at once gives each part a sink of its
// own, made by the first one, and joins each into the one before it.
#pragma once

#include <cstddef>
#include <memory>

#include "report/read/log_record.h"

class EntrySink {
public:
    virtual ~EntrySink() = default;
    // Entries in file order (newest first), a block's worth at a time.
    virtual void Add(const LogEntry* entries, size_t count) = 0;
    // An empty sink like this one, for a part of the file read apart.
    virtual std::unique_ptr<EntrySink> ForPart() const = 0;
    // older, the part of the file right after this one's (its older
    // entries), read apart and ended: its sums joined into this one's, as if
    // one pass had read both.
    virtual void JoinOlder(EntrySink& older) = 0;
};

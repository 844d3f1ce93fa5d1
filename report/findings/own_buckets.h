// A line's buckets as the comparisons read them: the probes it failed within
// the stretches all lines failed in together taken out of the buckets they
// fall in, as its own record leaves them out, so a failure share over any of
// its units is of its own failures. A stretch all lines shared answered
// nothing, so every receive time stays where it was. Knows no platform.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "report/figures/log_stats.h"
#include "report/findings/finding.h"

class OwnBuckets {
public:
    OwnBuckets(const LogStats& line, const std::vector<TogetherFinding>& together);

    const BucketList& Days() const { return *days_.list; }
    const BucketList& Hours() const { return *hours_.list; }
    // Of the export's width, which is a minute where the comparisons read minutes.
    const BucketList& Minutes() const { return *minutes_.list; }
    int64_t MinuteSeconds() const { return minuteSeconds_; }

private:
    // The line's own list where no shared stretch touches it; otherwise a copy, on the heap so the
    // buckets and the list stay where they are as the record moves.
    struct Series {
        const BucketList* list;
        std::unique_ptr<BucketList> own;
    };
    static Series Of(const LogStats& line, const BucketSeries& series, const std::vector<TogetherFinding>& together);

    Series days_, hours_, minutes_;
    int64_t minuteSeconds_;
};

// The chart's and the export's buckets: the probes whose stamps fall in one
// span of time, with their failures and their times' median and 90th
// percentile, fed newest first like the log. Knows no platform.
#pragma once

#include <cstdint>
#include <vector>

#include "probe/result_line.h"

// One bucket: its probes, failures by kind and times.
struct Bucket {
    static constexpr int32_t kNone = INT32_MIN; // a percentile of no times
    int64_t start = 0;                          // seconds, as SecondsOf counts them
    int32_t probes = 0;
    int32_t failures[3] = {}; // by kind: kConnectFailed, kSendFailed, kReceiveFailed
    int32_t connectMedian = kNone, connect90 = kNone, receiveMedian = kNone, receive90 = kNone;
};

// The start of the bucket of width seconds that holds a time: a whole number
// of widths since 1970, also before it.
inline int64_t BucketStart(int64_t seconds, int64_t width)
{
    return (seconds / width - (seconds % width < 0)) * width;
}

class BucketSeries {
public:
    // seconds: the width of a bucket, at least one second.
    explicit BucketSeries(int64_t seconds);
    void Add(int64_t seconds, const ResultFields& result);
    // The buckets of the part of the file after this one's (see LogStats::Append).
    void Append(BucketSeries& older);
    // After the last line: closes the last bucket and puts them in time order.
    void Finish();

    int64_t Seconds() const { return seconds_; }
    const std::vector<Bucket>& Buckets() const { return buckets_; } // oldest first, once finished

private:
    void Flush();

    int64_t seconds_;
    std::vector<Bucket> buckets_;
    Bucket bucket_; // the one being filled
    bool open_ = false;
    std::vector<int32_t> connects_, receives_; // its times, until it is closed
    std::vector<uint32_t> counts_;              // room to count them in
};

// The probes of each hour of the day over all of a log's days, and of the
// whole day, which is the whole log's: fed the log's clock hours whole, each
// time is counted once, in its hour, and the hours are summed once, when the
// table is finished. Knows no platform.
#pragma once

#include <cstdint>

#include "report/figures/bucket_series.h"
#include "report/figures/ms_counter.h"
#include "report/read/log_clock.h"

struct HourRow {
    int64_t probes = 0, failures = 0;
    MsCounter connect, receive;
};

class HourTable {
public:
    // A clock hour's bucket, or a record of one where the clock was set back.
    void Take(const Bucket& hour, const BucketTimes& connects, const BucketTimes& receives);
    void JoinOlder(const HourTable& older);
    // After the last clock hour is fed; a second call changes nothing.
    void Finish();

    const HourRow& Hour(int hour) const { return hours_[hour]; }
    // Every hour together, once finished.
    const HourRow& AllDay() const { return allDay_; }

private:
    HourRow hours_[kDayHours];
    bool finished_ = false;
    HourRow allDay_;
};

/*
 * Adds up clock-hour buckets by hour of the day, joins tables row by row, and sums the rows into
 * the whole day's at the end.
 */
#include "report/figures/hour_table.h"

void HourTable::Take(const Bucket& hour, const BucketTimes& connects, const BucketTimes& receives)
{
    HourRow& row = hours_[HourOfDay(hour.start)];
    row.probes += hour.probes;
    row.failures += hour.Failed();
    connects.AddTo(row.connect);
    receives.AddTo(row.receive);
}

namespace {

void Join(HourRow& into, const HourRow& from)
{
    into.probes += from.probes;
    into.failures += from.failures;
    into.connect.Merge(from.connect);
    into.receive.Merge(from.receive);
}

} // namespace

void HourTable::JoinOlder(const HourTable& older)
{
    // The whole day's row is not joined, so a join after Finish would leave it short.
    for (int h = 0; h < kDayHours; ++h)
        Join(hours_[h], older.hours_[h]);
}

void HourTable::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    for (const HourRow& hour : hours_)
        Join(allDay_, hour);
}

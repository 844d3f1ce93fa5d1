#include "report/figures/hour_table.h"

void HourTable::Add(const LogEntry& entry)
{
    const ResultFields& r = entry.result;
    HourRow& hour = hours_[HourOfDay(entry.seconds)];
    ++hour.probes;
    if (r.kind != ResultFields::kConnectFailed)
        hour.connect.Add(r.connectMs);
    if (r.kind == ResultFields::kSuccess)
        hour.receive.Add(r.receiveMs);
    else
        ++hour.failures;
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

// A percentile walks the values in order: the negative ones, the table, then the large ones.
#include "report/figures/ms_counter.h"

#include <algorithm>
#include <cmath>

int64_t NearestRank(int64_t count, double fraction)
{
    const int64_t thousandths = std::clamp<int64_t>(std::lround(fraction * 1000), 1, 1000);
    return std::clamp<int64_t>((count * thousandths + 999) / 1000, 1, count);
}

void MsCounter::Merge(const MsCounter& other)
{
    if (!other.tabled_.empty()) {
        if (tabled_.empty())
            tabled_.assign(kTabled, 0);
        for (size_t ms = 0; ms < tabled_.size(); ++ms)
            tabled_[ms] += other.tabled_[ms];
    }
    for (const auto& [ms, count] : other.others_)
        others_[ms] += count;
    total_ += other.total_;
}

std::optional<int32_t> MsCounter::Percentile(double fraction) const
{
    if (total_ == 0)
        return std::nullopt;
    const int64_t rank = NearestRank(total_, fraction);
    int64_t seen = 0;
    // In order of value: the negative ones, the table, then the large ones.
    auto other = others_.begin();
    for (; other != others_.end() && other->first < 0; ++other)
        if ((seen += other->second) >= rank)
            return other->first;
    for (size_t ms = 0; ms < tabled_.size(); ++ms)
        if ((seen += tabled_[ms]) >= rank)
            return static_cast<int32_t>(ms);
    for (; other != others_.end(); ++other)
        if ((seen += other->second) >= rank)
            return other->first;
    return std::nullopt; // not reached: the ranks add up to total_
}

std::optional<int32_t> MsCounter::Largest() const
{
    if (!others_.empty() && others_.rbegin()->first >= kTabled)
        return others_.rbegin()->first;
    for (size_t ms = tabled_.size(); ms-- > 0;)
        if (tabled_[ms] > 0)
            return static_cast<int32_t>(ms);
    if (!others_.empty())
        return others_.rbegin()->first;
    return std::nullopt;
}

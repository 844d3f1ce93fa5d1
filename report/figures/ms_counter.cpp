// A percentile walks the values in order: the negative ones, the table, then the large ones.
#include "report/figures/ms_counter.h"

#include <algorithm>
#include <cmath>

int64_t NearestRank(int64_t count, double fraction)
{
    const int64_t thousandths = std::clamp<int64_t>(std::lround(fraction * 1000), 1, 1000);
    return std::clamp<int64_t>((count * thousandths + 999) / 1000, 1, count);
}

void MsCounter::Grow(int32_t ms)
{
    // Doubled, so a table grows a few times at most, and no larger than the usual times reach.
    const size_t reach = (static_cast<size_t>(ms) / kTableStep + 1) * kTableStep;
    tabled_.resize(std::min<size_t>(kTabled, std::max(reach, 2 * tabled_.size())), 0);
}

void MsCounter::AddAll(const int32_t* times, size_t count)
{
    uint32_t* table = tabled_.data();
    size_t size = tabled_.size();
    int32_t low = low_, high = high_;
    for (size_t i = 0; i < count; ++i) {
        const int32_t ms = times[i];
        if (static_cast<uint32_t>(ms) >= size) {
            if (ms < 0 || ms >= kTabled) {
                ++others_[ms];
                continue;
            }
            Grow(ms);
            table = tabled_.data();
            size = tabled_.size();
        }
        ++table[ms];
        low = std::min(low, ms);
        high = std::max(high, ms);
    }
    low_ = low;
    high_ = high;
    total_ += static_cast<int64_t>(count);
}

void MsCounter::Merge(const MsCounter& other)
{
    if (other.low_ <= other.high_) {
        if (static_cast<size_t>(other.high_) >= tabled_.size())
            Grow(other.high_);
        for (int32_t ms = other.low_; ms <= other.high_; ++ms)
            tabled_[static_cast<size_t>(ms)] += other.tabled_[static_cast<size_t>(ms)];
        low_ = std::min(low_, other.low_);
        high_ = std::max(high_, other.high_);
    }
    for (const auto& [ms, count] : other.others_)
        others_[ms] += count;
    total_ += other.total_;
}

void MsCounter::Clear()
{
    if (low_ <= high_)
        std::fill(tabled_.begin() + low_, tabled_.begin() + high_ + 1, 0);
    low_ = kTabled;
    high_ = -1;
    others_.clear();
    total_ = 0;
}

namespace {

// Walks the counts in order of value, the negative ones, the table, then the
// large ones, calling found(value) as the running count reaches each rank in
// turn; ranks ascending.
template <size_t N, typename Others, typename Found>
void WalkRanks(const Others& others, const std::vector<uint32_t>& tabled, int32_t low, int32_t high,
               const int64_t (&ranks)[N], Found found)
{
    size_t next = 0;
    int64_t seen = 0;
    auto reach = [&](int32_t value, int64_t count) {
        seen += count;
        for (; next < N && seen >= ranks[next]; ++next)
            found(next, value);
        return next == N;
    };
    auto other = others.begin();
    for (; other != others.end() && other->first < 0; ++other)
        if (reach(other->first, other->second))
            return;
    for (int32_t ms = low; ms <= high; ++ms)
        if (reach(ms, tabled[static_cast<size_t>(ms)]))
            return;
    for (; other != others.end(); ++other)
        if (reach(other->first, other->second))
            return;
}

} // namespace

std::optional<int32_t> MsCounter::Percentile(double fraction) const
{
    if (total_ == 0)
        return std::nullopt;
    int32_t value = 0;
    WalkRanks(others_, tabled_, low_, high_, {NearestRank(total_, fraction)}, [&](size_t, int32_t v) { value = v; });
    return value; // every rank is reached: the counts add up to total_
}

void MsCounter::MedianAnd90(int32_t& median, int32_t& ninety, int32_t none) const
{
    median = ninety = none;
    if (total_ == 0)
        return;
    WalkRanks(others_, tabled_, low_, high_, {NearestRank(total_, 0.5), NearestRank(total_, 0.9)},
              [&](size_t k, int32_t v) { (k == 0 ? median : ninety) = v; });
}

std::optional<int32_t> MsCounter::Largest() const
{
    if (!others_.empty() && others_.rbegin()->first >= kTabled)
        return others_.rbegin()->first;
    if (low_ <= high_)
        return high_;
    if (!others_.empty())
        return others_.rbegin()->first;
    return std::nullopt;
}

// When the reading's progress line is written: only when its whole percent
// changes, and at most ten times a second, since under Wine every write to a
// console costs about 10 ms. Knows no platform.
#pragma once

#include <cstdint>

class ProgressGate {
public:
    static constexpr uint64_t kEveryMs = 100;

    // Whether read bytes of total are to be shown at nowMs, as percent. The
    // end, 100 %, is always shown once, so the line ends on the whole.
    bool Due(int64_t read, int64_t total, uint64_t nowMs, int& percent)
    {
        if (total <= 0)
            return false;
        percent = static_cast<int>(read >= total ? 100 : read * 100 / total);
        if (percent == shown_ || (shown_ >= 0 && percent != 100 && nowMs - shownAt_ < kEveryMs))
            return false;
        shown_ = percent;
        shownAt_ = nowMs;
        return true;
    }

private:
    int shown_ = -1;
    uint64_t shownAt_ = 0;
};

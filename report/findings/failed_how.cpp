// A failure that waited out the answer is spaced the interval and the wait
// apart; one at once, the interval alone: halfway between tells them.
#include "report/findings/failed_how.h"

#include "report/findings/rules.h"

FailedHow HowItFailed(const Outage& outage, double intervalSeconds)
{
    if (outage.probes < 2)
        return FailedHow::kUnknown;
    const double spacing = static_cast<double>(outage.to - outage.from) / static_cast<double>(outage.probes - 1);
    return spacing >= intervalSeconds + kAnswerWaitSeconds / 2.0 ? FailedHow::kTimeout : FailedHow::kAtOnce;
}

// TimedBin: charges the work of a scope to a cycle-counter bin while the dispatcher's
// performance counters are on.
#pragma once

#include <dispatcher/Mdispatcher.h>
#include <ut/utCpuCycleCounter.h>

namespace tesk {

/// Enters the bin when counting is on and restores the bin it left, however the scope ends.
class TimedBin {
public:
    explicit TimedBin(int bin)
        : previous_(Mdispatcher::md_counter ? utCpuCycleCounter::privateEnterBin(bin) : -1)
    {
    }
    ~TimedBin()
    {
        if (previous_ >= 0)
            utCpuCycleCounter::privateRevertBin(previous_);
    }
    TimedBin(const TimedBin&) = delete;
    TimedBin& operator=(const TimedBin&) = delete;

private:
    int previous_;
};

} // namespace tesk

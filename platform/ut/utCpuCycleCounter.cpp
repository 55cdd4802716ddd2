#include "ut/utCpuCycleCounter.h"

#include <array>

namespace {

struct CounterState {
    int current = 0;
    std::array<std::uint64_t, utCpuCycleCounter::kBinCount> entries {};
};

CounterState& state()
{
    static CounterState counter;
    return counter;
}

bool inRange(int bin)
{
    return bin >= 0 && bin < utCpuCycleCounter::kBinCount;
}

} // namespace

int utCpuCycleCounter::privateEnterBin(int bin)
{
    if (!inRange(bin))
        return -1;
    const int previous = state().current;
    state().current = bin;
    ++state().entries[static_cast<std::size_t>(bin)];
    return previous;
}

void utCpuCycleCounter::privateRevertBin(int bin)
{
    if (inRange(bin))
        state().current = bin;
}

int utCpuCycleCounter::currentBin()
{
    return state().current;
}

std::uint64_t utCpuCycleCounter::entries(int bin)
{
    return inRange(bin) ? state().entries[static_cast<std::size_t>(bin)] : 0;
}

void utCpuCycleCounter::reset()
{
    state() = CounterState {};
}

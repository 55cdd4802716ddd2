// Cycle-counter bins: profiling charges the time of timed work to the bin entered for it.
#pragma once

#include <cstdint>

class utCpuCycleCounter {
public:
    static constexpr int kBinCount = 32;

    // Makes the bin the current one; gives the bin that was current, or -1 (nothing changed)
    // for a bin out of range.
    static int privateEnterBin(int bin);
    // Makes the bin current again after timed work; a bin out of range changes nothing.
    static void privateRevertBin(int bin);

    static int currentBin();
    // How often the bin was entered since the last reset; for tests.
    static std::uint64_t entries(int bin);
    // Back to bin 0 with no entries.
    static void reset();
};

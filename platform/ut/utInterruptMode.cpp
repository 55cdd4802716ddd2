#include "ut/utInterruptMode.h"

#include <utility>

namespace {
int gInterruptMode = 1;
} // namespace

utInterruptMode::utInterruptMode(int mode)
    : previous_(std::exchange(gInterruptMode, mode))
{
}

utInterruptMode::~utInterruptMode()
{
    gInterruptMode = previous_;
}

namespace utsim {
int interruptMode()
{
    return gInterruptMode;
}
} // namespace utsim

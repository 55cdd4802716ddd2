#include "ut/ut.h"

namespace {
int gClears = 0;
int gDisplays = 0;
} // namespace

extern "C" {

void utTimeInfoClear()
{
    ++gClears;
}

void utTimeInfoDisplay()
{
    ++gDisplays;
}

} // extern "C"

namespace utsim {
int timeInfoClears()
{
    return gClears;
}
int timeInfoDisplays()
{
    return gDisplays;
}
} // namespace utsim

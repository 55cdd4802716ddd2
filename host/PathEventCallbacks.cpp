#include "host/PathEventCallbacks.h"

#include <utility>

namespace tesk {
namespace {

void ignoreFolder(ruDir) { }

PathEventCallbacks gCallbacks = { ignoreFolder, ignoreFolder, ignoreFolder, ignoreFolder, ignoreFolder };

} // namespace

PathEventCallbacks setPathEventCallbacks(const PathEventCallbacks& callbacks)
{
    return std::exchange(gCallbacks, callbacks);
}

const PathEventCallbacks& getPathEventCallbacks()
{
    return gCallbacks;
}

} // namespace tesk

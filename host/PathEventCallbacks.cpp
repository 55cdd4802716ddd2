/*
 * Holds the single table of path callbacks; setPathEventCallbacks swaps it and returns the old
 * one, which a caller can pass back to restore it.
 */
#include "host/PathEventCallbacks.h"

#include <utility>

#include "classfiles/PathCallbacks.h"

namespace tesk {
namespace {

PathEventCallbacks gCallbacks
    = { createPackageFcn, addClassFcn, removePackageFcn, removeClassFcn, removePathFcn };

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

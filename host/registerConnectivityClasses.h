// The object-tree classes, switched on and off through the "TreeConnect" feature.
#pragma once

namespace tesk {

/// Mode 1 registers the tree classes, mode 0 takes them out again; other modes do nothing.
void registerConnectivityClasses(int mode);

} // namespace tesk

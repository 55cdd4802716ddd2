#include "classfiles/PathCallbacks.h"

namespace tesk {

void removePathFcn(ruDir) { }

} // namespace tesk

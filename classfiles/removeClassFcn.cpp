#include "classfiles/PathCallbacks.h"

namespace tesk {

void removeClassFcn(ruDir) { }

} // namespace tesk

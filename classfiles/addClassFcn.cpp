#include "classfiles/PathCallbacks.h"

namespace tesk {

void addClassFcn(ruDir) { }

} // namespace tesk

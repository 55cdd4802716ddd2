#include "classfiles/PathCallbacks.h"

namespace tesk {

void removePackageFcn(ruDir) { }

} // namespace tesk

#include "classfiles/PathCallbacks.h"

namespace tesk {

void createPackageFcn(ruDir) { }

} // namespace tesk

// The file hooks as the class-file test reads them.
#pragma once

#include <tesk/teskHostHooks.h>

namespace tesk {

teskMfileReadFcn mfileReadHook();
teskIsClassFcn isClassHook();

} // namespace tesk

// Finding a function file in one folder.
#pragma once

#include "rulo/ruDir.h"

class Mfh_DOVRIK_fn;

// The function of the readable file <folder>/<name><extension> for the first of the extensions
// (ending with null) that has one, letters matched as the name case says (of several files, the
// first in name order); null for none, for an empty name or one holding a separator, for no
// folder and without a dispatcher. The function is named after its file.
Mfh_DOVRIK_fn* mdGetFcn(const char* name, const char* const* extensions, const ruDir& folder);

namespace mdsim {

// How mdGetFcn matches names: kRuCaseExact (from the start) or kRuCaseAny, as the environment
// does on a file system that ignores case.
void setFunctionNameCase(int caseSensitivity);
int getFunctionNameCase();

} // namespace mdsim

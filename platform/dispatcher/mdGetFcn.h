// Finding a function file in one folder.
#pragma once

#include "rulo/ruDir.h"

class Mfh_DOVRIK_fn;

// The function of the file <folder>/<name><extension> for the first of the extensions (ending
// with null) whose file exists, letters matched exactly; null for none, for a name that is empty
// or holds a separator, for no folder and without a dispatcher.
Mfh_DOVRIK_fn* mdGetFcn(const char* name, const char* const* extensions, const ruDir& folder);

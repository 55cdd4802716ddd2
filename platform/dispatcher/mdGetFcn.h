// Finding a function file in one folder.
#pragma once

#include "rulo/ruDir.h"

class Mfh_DOVRIK_fn;

// The function of the readable file <folder>/<name><extension> for the first of the extensions
// (ending with null) that has one, letters matched exactly; null for none, for an empty name or
// one holding a separator, for no folder and without a dispatcher.
Mfh_DOVRIK_fn* mdGetFcn(const char* name, const char* const* extensions, const ruDir& folder);

// The built-in handler through which a subclass method calls the superclass method it overrides.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// A handle to the method named by input 1 of the base class named by input 2, as the running
/// method of a subclass may call it.
TESK_API void teskParentFunction(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);

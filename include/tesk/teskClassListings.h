// The built-ins that list a class's members for the user; the dispatcher calls them with
// (output count, outputs, input count, inputs).
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// The properties the public may read of the class named by input 1 (or of the class of the
/// value input 1), a scalar object's dynamic properties after them: printed with no output,
/// else an n-by-1 cell of names. One input, at most one output.
TESK_API void teskProperties(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// The same for the events the public may listen to.
TESK_API void teskEvents(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// The same for the visible superclasses, at every depth, the class itself left out.
TESK_API void teskSuperclasses(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// The members of an enumeration class: printed, or the members' values joined into one array
/// and, with a second output, their names. With one output a member that repeats another's
/// value is left out. One input, at most two outputs.
TESK_API void teskEnumeration(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);

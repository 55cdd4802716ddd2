// The built-in handlers that give the language meta.class objects and tell objects apart; the
// dispatcher calls them with (output count, outputs, input count, inputs).
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// The meta.class object of the class named by input 1, the class built first; an empty
/// 0-by-0 meta.class array for a name that is no class.
TESK_API void teskMetaClass(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// The same for the class of the value of input 1; one input, at most one output.
TESK_API void teskMetaClassUser(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// Whether input 1 is an object; one input, at most one output.
TESK_API void teskIsObject(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// The meta.class object of the class named by input 1 without building the class: what a
/// meta-class expression in a class file's attribute asks for.
TESK_API void teskMetaClassWithoutInit(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);

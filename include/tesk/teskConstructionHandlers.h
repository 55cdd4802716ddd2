// The built-in handlers a class file's constructor runs on: the object under construction,
// the calls of its superclasses' constructors and the end of construction. The dispatcher
// calls them with (output count, outputs, input count, inputs).
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// The object under construction: the current record's array, sized 1-by-1 when nothing sized
/// it yet; outside a construction, a new constructed 1-by-1 object of the running code's class.
TESK_API void teskInstance(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// Calls a superclass's constructor on the object under construction. The inputs are the
/// caller's object array (optional), the superclass name, then the constructor's arguments.
/// An implicit call does nothing once that superclass was constructed for the object.
TESK_API void teskCallSuperclassConstructor(
    int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs, bool isExplicit);
/// The explicit call a constructor writes.
TESK_API void teskSuperclassConstruct(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// The call made for a superclass the constructor did not construct itself.
TESK_API void teskSuperclassImplicitConstruct(
    int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// Ends a constructor: input 1, its output, becomes the object under construction.
TESK_API void teskConstructorDone(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);
/// Warns of, or refuses, an array of objects of a class that wants scalar objects; callers
/// call it for arrays that are not scalar.
TESK_API void omCheckArrayNature(const vqArray_tag* array);

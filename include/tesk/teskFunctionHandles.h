// Function handles to code only the class system can find: local functions of class files and
// methods of classes.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/Export.h>

struct vqArray_tag;
class Mfh_DOVRIK_fn;

/// Registers the handle type table with the array library on the first call;
/// later calls do nothing.
TESK_API void teskRegisterFunctionHandle();

/// A function handle to the local function of the class's file; the name is
/// copied (null for none).
TESK_API vqArray_tag* teskCreateLocalFunctionHandle(tesk::COSNameID classID, const char* functionName);
/// A function handle to a method of the class. `external` chooses how the
/// method's function is found; `callFlag` and `isStatic` go to the call.
TESK_API vqArray_tag* teskCreateMethodFunctionHandle(
    tesk::COSNameID classID, const char* methodName, bool external, bool callFlag, bool isStatic);

/// The call operations of the two kinds of handle, for their payloads.
TESK_API void teskCallLocalHandle(
    void* payload, int outputCount, vqArray_tag** outputs, int inputCount, vqArray_tag** inputs);
TESK_API void teskCallMethodHandle(
    void* payload, int outputCount, vqArray_tag** outputs, int inputCount, vqArray_tag** inputs);

/// The function a handle of this library refers to now; null for any other
/// array and when the function cannot be found.
TESK_API Mfh_DOVRIK_fn* teskGetFunctionFromFunctionHandle(const vqArray_tag* handle);

// Callbacks of the object-array interface that the "TESK" kind's table holds.
#pragma once

#include <cstddef>

// Declares the functions through which the array library works with object arrays: creating class
// and method arrays, constructing objects, calling methods, comparing, converting and reaching
// properties. Arrays cross this boundary only as pointers, so the forward declaration is enough
// and the header needs no library include.
struct vqArray_tag;

namespace tesk {

// Slots whose questions the array library answers for itself.
void omOpaqueNoOperation();
// Reads no state and answers 0 on each call.
int omOpaqueAnswerZero();
int omOpaqueAnswerOne();

vqArray_tag* omCreateClassArrayCallback(const char* name);
bool omIsTESKClassCallback(const char* name);
vqArray_tag* omConvertArrayToExternalCallback(const vqArray_tag* array);
vqArray_tag* omConvertToSavedFormCallback(const vqArray_tag* array, vqArray_tag** wrapper);
vqArray_tag* omConvertFromSavedFormCallback(
    vqArray_tag* array, const vqArray_tag* saved, const vqArray_tag** wrapper);
vqArray_tag* omConstructObject(const vqArray_tag* classArray, int inputCount, const vqArray_tag** inputs);
// Results come back through outputs, and the return value is a separate bool.
bool omCallDovrikDispatchMethod(vqArray_tag* methodArray, int outputCount, vqArray_tag** outputs,
    int inputCount, const vqArray_tag** inputs);
vqArray_tag* omCreateStaticMethodArray(const char* name);
bool omCallMethodWithClientCallback(vqArray_tag* methodArray, int outputCount, vqArray_tag** outputs,
    int inputCount, const vqArray_tag** inputs);
bool omIsMethodFirstArgDispatchCallback(const vqArray_tag* methodArray);
vqArray_tag* omGetMethodDescriptions(const vqArray_tag* array);
bool omIsEqualCallback(const vqArray_tag* a, const vqArray_tag* b, bool nansEqual);
void omGetMethodLocation(const vqArray_tag* methodArray, char* buffer, std::size_t size);
vqArray_tag* omGetPropertyByMetaData(const vqArray_tag* array, const vqArray_tag* metaDataArray);
// The index picks one element; the ByMetaData pair takes no index.
vqArray_tag* omGetPropertyByName(const vqArray_tag* array, unsigned long index, const char* name);
void omSetPropertyByMetaData(
    const vqArray_tag* array, const vqArray_tag* metaDataArray, const vqArray_tag* value);
void omClearClassesCallback();
// Takes the array as const and returns nothing, so the caller gets no replacement array back.
void omSetPropertyByName(
    const vqArray_tag* array, unsigned long index, const char* name, const vqArray_tag* value);

} // namespace tesk

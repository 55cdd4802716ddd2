// Opaque arrays: element words whose meaning belongs to a registered kind and its callback table.
#pragma once

#include "vq/vqArray.h"

#include <cstddef>

// One element of an opaque array: a word the kind alone interprets. The array library makes
// words zero, moves them, and copies or gives them back only through the kind's slots.
using vqOpaqueWord = void*;

// A slot whose operation the library does not call yet.
using vqOpaqueSlot = void (*)();
// A slot that answers a constant to a question of the library's own.
using vqOpaqueAnswer = int (*)();

// The callback table of an opaque kind: 47 slots, in this order. The array library calls the
// lifetime slots; the others are reached by the environment's other parts.
struct vqOpaqueInterface {
    // The class array standing for a class of the kind's system in an expression; null for a
    // name that is no class. The second is the same question asked from a callback.
    vqArray_tag* (*createClassArray)(const char* name);
    vqArray_tag* (*createClassArrayCallback)(const char* name);
    // Whether a name is a class of the kind's system.
    bool (*isClassName)(const char* name);
    // The last header of the array's data is being destroyed: give back every element.
    void (*destroyArrayContents)(vqArray_tag* array);
    vqOpaqueSlot slot4;
    vqOpaqueSlot slot5;
    // A new array with element 0's property a property meta-data array names, read by the caller.
    vqArray_tag* (*getPropertyByMetaData)(const vqArray_tag* array, const vqArray_tag* metaData);
    vqOpaqueSlot slot7;
    // Writes the value (not consumed) into element 0's property that a property meta-data array
    // names, for the running code.
    void (*setPropertyByMetaData)(
        const vqArray_tag* array, const vqArray_tag* metaDataArray, const vqArray_tag* value);
    vqOpaqueSlot slot9;
    // A new array with the property of the name of the element at the linear index, read by
    // the caller (obj(k).Name); for a class array, the class's (Class.Name).
    vqArray_tag* (*getPropertyByName)(const vqArray_tag* array, unsigned long index, const char* name);
    // Writes the value (not consumed) into the named property of the element at the linear index,
    // for the running code.
    void (*setPropertyByName)(
        const vqArray_tag* array, unsigned long index, const char* name, const vqArray_tag* value);
    // A shared copy of an array whose object references are all external.
    vqArray_tag* (*convertToExternal)(const vqArray_tag* array);
    // The property meta-data array a dot-indexed name resolves to for the array and the
    // running code; null when the name is no property there. The caller owns the answer.
    vqArray_tag* (*lookupPropertyMetaData)(const vqArray_tag* array, const char* name);
    // The properties an array's class shows, as a rows-by-5 cell array (name completion).
    vqArray_tag* (*getPropertyCellList)(const vqArray_tag* array);
    // One element leaves the array (the array shrinks, or a copy is abandoned); the slot gives
    // it back, and the library zeroes the word afterwards.
    void (*releaseElement)(vqOpaqueWord* element, vqArray_tag* array);
    vqOpaqueSlot slot16;
    // The element of a copied array: out (zero on entry) receives what newArray holds for the
    // source word.
    void (*copyElement)(vqArray_tag* newArray, const vqOpaqueWord* source, vqOpaqueWord* out);
    vqOpaqueAnswer slot18;
    vqOpaqueAnswer slot19;
    // The saved form of an array; wrapper holds the save's state between calls.
    vqArray_tag* (*convertToSavedForm)(const vqArray_tag* array, vqArray_tag** wrapper);
    // The array rebuilt from its saved form.
    vqArray_tag* (*convertFromSavedForm)(
        vqArray_tag* array, const vqArray_tag* saved, const vqArray_tag** wrapper);
    // A new object of the class a class array names; null when none was made.
    vqArray_tag* (*constructObject)(
        const vqArray_tag* classArray, int inputCount, const vqArray_tag** inputs);
    // The method array of the named method for an object array's class; null for none.
    vqArray_tag* (*createMethodArray)(const vqArray_tag* array, const char* methodName);
    // Calls a method array's method on the object array with the other inputs.
    bool (*callOpaqueMethod)(vqArray_tag* methodArray, vqArray_tag* objectArray, int outputCount,
        vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs);
    // Calls a method array's method with every input, the object first.
    bool (*callDispatchMethod)(vqArray_tag* methodArray, int outputCount, vqArray_tag** outputs,
        int inputCount, const vqArray_tag** inputs);
    // The method array of a static method named "class.method"; null for none.
    vqArray_tag* (*createStaticMethodArray)(const char* name);
    // Calls a method array's method with the inputs alone, naming it in the errors it raises.
    bool (*callMethodWithClient)(vqArray_tag* methodArray, int outputCount, vqArray_tag** outputs,
        int inputCount, const vqArray_tag** inputs);
    // Whether a method array's method dispatches on its first argument.
    bool (*isMethodFirstArgDispatch)(const vqArray_tag* methodArray);
    // The method table of an array's class, an N-by-6 cell array of texts; null for no class.
    vqArray_tag* (*getMethodDescriptions)(const vqArray_tag* array);
    vqOpaqueSlot slot30;
    vqOpaqueSlot slot31;
    // The class name of an array of the kind (vqGetClassName); null, or a null answer, leaves
    // "opaque".
    const char* (*getClassName)(const vqArray_tag* array);
    // The bytes an array of the kind occupies (vqGetNumberOfBytes); false when it cannot say.
    // Null counts one word per element.
    bool (*getNumberOfBytes)(const vqArray_tag* array, std::size_t* bytes);
    // Whether an array of the kind is exactly of the named class.
    bool (*isArrayOfClass)(const vqArray_tag* array, const char* className);
    // A new array converting one of the kind to the class ID; null when it does not convert.
    vqArray_tag* (*createConvertedCopy)(const vqArray_tag* array, int targetClassID);
    vqOpaqueAnswer slot36;
    // Whether two arrays of the kind are equal; with nansEqual a NaN equals a NaN (isequal's variant).
    bool (*isEqual)(const vqArray_tag* a, const vqArray_tag* b, bool nansEqual);
    // Whether an array of the kind is an instance of the named class or of a subclass of it
    // (vqIsA). Null answers for the class "opaque" alone.
    bool (*isA)(const vqArray_tag* array, const char* className);
    // The dispatcher's type index of an array of the kind; it may cache it in the array.
    int (*getDispatcherTypeIndex)(vqArray_tag* array);
    // Destroys the classes and packages nothing uses (the environment's command that clears classes).
    void (*clearClasses)();
    vqOpaqueSlot slot41;
    vqOpaqueAnswer slot42;
    vqOpaqueAnswer slot43;
    vqOpaqueAnswer slot44;
    // Where a method array's method is defined, as text into a buffer of the given size.
    void (*getMethodLocation)(const vqArray_tag* methodArray, char* buffer, std::size_t size);
    // A new one-element array holding the default element of the class a class array names,
    // for filling the places an array of the kind grows by.
    vqArray_tag* (*getDefaultElement)(const vqArray_tag* classArray);
};
static_assert(sizeof(vqOpaqueInterface) == 47 * sizeof(vqOpaqueSlot), "the table has 47 slots");
static_assert(offsetof(vqOpaqueInterface, getPropertyCellList) == 14 * sizeof(vqOpaqueSlot));
static_assert(offsetof(vqOpaqueInterface, createMethodArray) == 23 * sizeof(vqOpaqueSlot));
static_assert(offsetof(vqOpaqueInterface, callMethodWithClient) == 27 * sizeof(vqOpaqueSlot));
static_assert(offsetof(vqOpaqueInterface, getClassName) == 32 * sizeof(vqOpaqueSlot));
static_assert(offsetof(vqOpaqueInterface, createConvertedCopy) == 35 * sizeof(vqOpaqueSlot));
static_assert(offsetof(vqOpaqueInterface, isA) == 38 * sizeof(vqOpaqueSlot));
static_assert(offsetof(vqOpaqueInterface, getDispatcherTypeIndex) == 39 * sizeof(vqOpaqueSlot));
static_assert(offsetof(vqOpaqueInterface, clearClasses) == 40 * sizeof(vqOpaqueSlot));
static_assert(offsetof(vqOpaqueInterface, getDefaultElement) == 46 * sizeof(vqOpaqueSlot));

// A registered opaque kind; lives until the process ends.
struct vqOpaqueKind;

// Registers a kind under a name and keeps a copy of its table. A name already registered,
// a null or empty name, or a null table raises.
vqOpaqueKind* vqSubclassOpaqueArray(const char* name, const vqOpaqueInterface* table);
const char* vqOpaqueKindName(const vqOpaqueKind* kind);
const vqOpaqueInterface* vqOpaqueKindTable(const vqOpaqueKind* kind);

// An m-by-n opaque array of the kind with zero words, kind mark 0 and no type index; a
// temporary of the current array-list context.
vqArray_tag* vqCreateOpaqueMatrix(std::size_t m, std::size_t n, vqOpaqueKind* kind);

// The kind of an opaque array; null for null and for arrays of other classes.
vqOpaqueKind* vqGetSubclass(const vqArray_tag* array);

// Header fields of opaque arrays that their kind reads and writes. Shared copies start with the
// values of their source. The element words themselves are reached through vqGetData: the
// writing form first unshares, copying every word through the kind's copy slot.
unsigned char vqGetOpaqueKindMark(const vqArray_tag* array);
void vqSetOpaqueKindMark(vqArray_tag* array, unsigned char mark);
// The cached dispatcher type index; 0 or less means not known.
int vqGetCachedTypeIndex(const vqArray_tag* array);
void vqSetCachedTypeIndex(vqArray_tag* array, int typeIndex);

// The dump function of the class system's own kind, "TESK": operation 0 dumps an array of the
// kind, 1 one of its elements; the second pointer is not used and the answer is always null.
using vqGenericTESKCall
    = void* (*)(int operation, const void* pointer, const void* unused, const char* label);

// Registers the function dumpVQArray hands arrays of the kind "TESK" to; null takes it back.
void vqRegisterGenericTESKCall(vqGenericTESKCall call);

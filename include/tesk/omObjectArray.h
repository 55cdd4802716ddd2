// Exported plain functions on object arrays: arrays of the array library's opaque kind
// "TESK" whose elements are counted object references.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

struct vqArray_tag;
struct vqOpaqueKind;

namespace tesk {
class COSClassI;
class COSInterface;
} // namespace tesk

/// Stores the kind handle that every test and creator of object arrays reads.
void omSetSubClass(vqOpaqueKind* handle);

/// True for an array of this system's opaque kind (object and metadata arrays).
bool teskIsTESK(vqArray_tag const* array);

/// An m-by-n object array with empty elements; a temporary of the current
/// array-list context.
vqArray_tag* omCreateTESKMatrix(unsigned long m, unsigned long n, tesk::COSNameID classID);
/// A 0-by-0 object array.
vqArray_tag* omCreateTESKEmpty(tesk::COSNameID classID);
/// A 1-by-1 object array holding a new external reference to the object
/// (null allowed), rooted to the array; the caller destroys it.
vqArray_tag* omCreateCOSInterfaceScalar(tesk::COSInterface* object);
/// The same, for callers that hold a raw object.
vqArray_tag* omCreateScalarArray(tesk::COSInterface* object);

/// A new reference to the object at the linear index; empty for an empty
/// slot. An index beyond the array raises.
tesk::COSInterfacePtr omGetArrayElement(vqArray_tag const* array, unsigned long index);
/// Replaces the element at the linear index: the old one is unrooted from
/// the array and given back, the new one stored and rooted. The array is
/// unshared first. An index beyond the array raises.
void omSetArrayElement(vqArray_tag* array, unsigned long index, tesk::COSInterfacePtr element);

namespace tesk {
class COSValue;
/// The data block, for the class, of the first object of the object array a
/// value holds; null for a value holding no array, an empty array or an
/// empty first element.
void* teskGetScalarObjectValue(COSNameID className, COSValue value);
} // namespace tesk

/// The class of every element of an object array (load lets a named class
/// be loaded); null for mixed classes, an empty element or no elements.
tesk::COSClassI* omGetHomogeneousClass(vqArray_tag const* array, bool load);

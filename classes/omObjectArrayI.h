// The layout of object arrays as this library reads and writes them. The
// functions are defined with the object-array functions in host/.
#pragma once

#include <cstdint>

#include <tesk/COSInterfacePtr.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/Forward.h"

namespace tesk {

/// Kind marks of arrays of this system's opaque kind.
enum : unsigned char {
    kOrdinaryObjectArray = 0,
    kMarkedForAssignment = 5,
    kMetaDataArray = 7,
};

static_assert(sizeof(COSInterfacePtr) == sizeof(vqOpaqueWord), "an element word is one object reference");

/// The element words of an object array seen as the references they hold.
inline COSInterfacePtr* asReference(vqOpaqueWord* word)
{
    return reinterpret_cast<COSInterfacePtr*>(word);
}
inline const COSInterfacePtr* asReference(const vqOpaqueWord* word)
{
    return reinterpret_cast<const COSInterfacePtr*>(word);
}

inline bool isMetaDataArray(const vqArray_tag* array)
{
    return vqGetOpaqueKindMark(array) == kMetaDataArray;
}

/// An array whose element words are object references: of this system's kind, but no meta-data
/// array, which is of that kind too. False for null.
inline bool isObjectArray(const vqArray_tag* array)
{
    return array && teskIsTESK(array) && !isMetaDataArray(array);
}

/// The array, when it is an object array of this system; anything else (a numeric array, a
/// metadata array, null) raises InvalidHandleMsgException: it holds no objects to reach.
const vqArray_tag* needObjectArray(const vqArray_tag* array);
/// Raises the array library's index error for an index past the array's elements.
void needElementIndex(const vqArray_tag* array, std::uint64_t index);

/// The meta data a meta-data array holds; null for any other array.
OpaqueMetaData* metaDataOf(const vqArray_tag* array);
/// Puts meta data into a meta-data array in place, for every header that
/// shares its block; the previous meta data is the caller's.
void setMetaDataOf(vqArray_tag* array, OpaqueMetaData* metaData);

/// The method meta data a method array holds; null for any other array.
OpaqueMethodMetaData* methodMetaDataOf(const vqArray_tag* array);

/// Takes an element out of the array: unrooted, its reference given back.
/// Errors of the release (a failing delete method) stop here, as they do
/// for every reference that goes back on a destroy path.
inline void dropElement(COSInterfacePtr& element, vqArray_tag* array)
{
    COSInterfacePtr gone(std::move(element));
    if (gone)
        gone->unrootFromArray(array);
}

} // namespace tesk

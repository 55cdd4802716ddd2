// The property listings and possible values that get, set, getdisp and setdisp show.
#pragma once

#include <cstddef>

#include <tesk/COSDataTypePtr.h>

struct vqArray_tag;

namespace tesk {

class COSClass;
class COSClient;

/// Element index of the object array, which must hold a live object: an empty slot raises
/// MissingObject, a destroyed object InvalidHandle.
COSInterfacePtr getLiveArrayElement(const vqArray_tag* array, std::size_t index);

/// An n-by-1 structure (n elements of the non-empty object array) of the properties the client may
/// read in a listing, with each element's values: the class's in walk order, and for one element
/// its dynamic properties after them. Values are read property by property. A new array, the
/// caller's.
vqArray_tag* getAllGetVisibleProperties(const vqArray_tag* array, const COSClient* client, COSClass* cls);

/// A 1-by-1 structure of element 0's properties the client may see for setting, each field the
/// property's possible-values cell. Reads no value. A new array, the caller's.
vqArray_tag* getAllSetVisibleProperties(const vqArray_tag* array, const COSClient* client, COSClass* cls);

/// The possible-values cell of the property named by the char array, on element 0, when the
/// client may set it; a class taking unknown names answers for a name it lacks. A new array.
vqArray_tag* getAllPossibleValuesForProperty(
    const vqArray_tag* array, const COSClient* client, COSClass* cls, const vqArray_tag* name);

/// k-by-1, the type's k possible values converted to arrays in its order, when its values are a
/// finite set; else 0-by-0. A new cell array.
vqArray_tag* buildCellOfPossibleValues(const COSDataTypePtr& type);

} // namespace tesk
